#pragma once

#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/Observable.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

struct TestError : std::runtime_error {
  TestError() : std::runtime_error("test error") {}
};

inline std::string describe(const std::string& value) { return value; }
inline std::string describe(const Unit&) { return "()"; }
inline std::string describe(bool value) { return value ? "true" : "false"; }
inline std::string describe(int value) { return std::to_string(value); }

template <class... Ts>
std::string describe(const std::tuple<Ts...>& values)
{
  std::string text;
  std::apply([&](const auto&... each) { ((text += (text.empty() ? "" : ",") + describe(each)), ...); }, values);
  return "(" + text + ")";
}

// Writes down every event of a stream as text: values, "done" and "error". With a time
// unit, each value carries its virtual time in that unit ("5@1.00").
template <class T>
class Recorder {
public:
  explicit Recorder(double timeUnit = 0) : timeUnit_(timeUnit) {}

  Disposable record(const Observable<T>& stream)
  {
    return stream.subscribe([this](const ElementOf<T>& value) { events.push_back(stamp(describe(value))); },
                            [this](std::exception_ptr) { events.push_back("error"); },
                            [this] { events.push_back("done"); });
  }

  std::vector<std::string> events;

private:
  std::string stamp(std::string text) const
  {
    if (timeUnit_ <= 0)
      return text;
    char at[32];
    std::snprintf(at, sizeof at, "@%.2f", MainScheduler::main().now() / timeUnit_);
    return text + at;
  }

  double timeUnit_;
};

using Events = std::vector<std::string>;
