#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One argument of a C-style format: a text or a number.
class FormatArgument {
public:
  using Value = std::variant<std::string, std::int64_t, std::uint64_t, double>;

  FormatArgument(const char* text) : value_(std::string(text ? text : "(null)")) {}
  FormatArgument(std::string text) : value_(std::move(text)) {}
  FormatArgument(std::string_view text) : value_(std::string(text)) {}
  FormatArgument(int number) : value_(std::int64_t{number}) {}
  FormatArgument(long number) : value_(std::int64_t{number}) {}
  FormatArgument(long long number) : value_(static_cast<std::int64_t>(number)) {}
  FormatArgument(unsigned number) : value_(std::uint64_t{number}) {}
  FormatArgument(unsigned long number) : value_(std::uint64_t{number}) {}
  FormatArgument(unsigned long long number) : value_(static_cast<std::uint64_t>(number)) {}
  FormatArgument(double number) : value_(number) {}

  const Value& value() const { return value_; }

private:
  Value value_;
};

// The C-style formats of the platform's String(format:) and of log messages: %@, %s,
// %d, %i, %u, %x, %ld, %lld, %f, %.1f (any flags, width and precision), %%, positional
// %1$@, and the system log's markers: the privacy forms %{public}@, %{private}s and
// %{sensitive}s, whose markers are dropped, and %{bool}d, which shows a number as
// "true" (not zero) or "false".
// Arguments are used in order; each is shown as what it is (a text given for %d is
// shown as text). A specifier without an argument stays in the result as written.
namespace String {

std::string formatArguments(std::string_view format, std::span<const FormatArgument> arguments);

template <class... Arguments>
std::string format(std::string_view format, const Arguments&... arguments)
{
  const std::initializer_list<FormatArgument> list{FormatArgument(arguments)...};
  return formatArguments(format, std::span<const FormatArgument>(list.begin(), list.size()));
}

} // namespace String
