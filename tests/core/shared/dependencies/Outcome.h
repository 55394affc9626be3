#pragma once

#include "platform/dependencies/UnimplementedEndpointError.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/Observable.h"
#include "support/lexivane/AwaitTask.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// What a client's endpoint answered, as text, so that tables of endpoints of different
// types can compare in one column.
namespace outcome {

// A record of the framework: only that there is one.
template <class T>
std::string show(const T&)
{
  return "a value";
}
inline std::string show(bool value) { return value ? "true" : "false"; }
inline std::string show(const std::string& text) { return '"' + text + '"'; }
inline std::string show(std::int64_t number) { return std::to_string(number); }
inline std::string show(double number)
{
  std::ostringstream out;
  out << number;
  return out.str();
}
template <class T>
std::string show(const std::shared_ptr<T>& object)
{
  return object ? "an object" : "none";
}
template <class T>
std::string show(const std::optional<T>& value)
{
  return value ? "a value" : "none";
}
template <class T>
std::string show(const std::vector<T>& list)
{
  return list.empty() ? "empty" : std::to_string(list.size()) + " elements";
}

// An asynchronous call run to its end: its value, or the endpoint named by the
// unimplemented-endpoint error.
template <class T>
std::string of(Task<T> task)
{
  try {
    if constexpr (std::is_void_v<T>) {
      awaitTask(std::move(task));
      return "completes";
    } else {
      return show(awaitTask(std::move(task)));
    }
  } catch (const UnimplementedEndpointError& error) {
    return "fails naming " + error.endpoint();
  }
}

// A stream subscribed to: how many values it gave at once and whether it completed.
template <class T>
std::string of(const Observable<T>& stream)
{
  int values = 0;
  bool completed = false;
  AnyCancellable subscription(stream.subscribe([&](const auto&...) { ++values; }, nullptr, [&] { completed = true; }));
  return std::to_string(values) + (completed ? " values, completed" : " values, open");
}

} // namespace outcome
