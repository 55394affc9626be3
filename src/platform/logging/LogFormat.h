#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// The C-style format strings of the system log: %@, %s, %d, %i, %u, %ld, %lld, %lu,
// %f and %.Nf, each optionally marked %{public} or %{private} (no effect in a local
// log), are replaced by the arguments in order; %% is a percent sign. A placeholder
// without an argument, or one this formatter does not know, is kept as written.
class LogFormat {
public:
  class Argument {
  public:
    Argument(std::string_view text) : value_(std::string(text)) {}
    Argument(const std::string& text) : value_(text) {}
    Argument(const char* text) : value_(std::string(text ? text : "(null)")) {}
    Argument(bool flag) : value_(static_cast<long long>(flag)) {}
    template <class N>
      requires std::is_integral_v<N>
    Argument(N number) : value_(static_cast<long long>(number))
    {
    }
    template <class N>
      requires std::is_floating_point_v<N>
    Argument(N number) : value_(static_cast<double>(number))
    {
    }

    std::string text() const;
    long long integer() const;
    double real() const;

  private:
    std::variant<std::string, long long, double> value_;
  };

  static std::string format(std::string_view format, const std::vector<Argument>& arguments);
};
