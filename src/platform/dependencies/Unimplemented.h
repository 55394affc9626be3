#pragma once

#include "platform/dependencies/UnimplementedEndpointError.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/MainThreadHop.h"
#include "platform/foundation/Task.h"

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

// Where an endpoint or callback field is declared, for its "Unimplemented" report.
struct Declaration {
  const char* name;
  const char* file;
  int line;
};

#define DECLARATION(name) Declaration{name, __FILE__, __LINE__}

// A result that a default endpoint answers after its report.
template <class T>
struct Placeholder {
  T value;
};

template <class T>
Placeholder<T> placeholder(T value)
{
  return {std::move(value)};
}

// Sends "Unimplemented: '<Client.endpoint>'" with the declaration's place.
void reportUnimplemented(const Declaration& endpoint);

namespace unimplementeddetail {

void reportCallback(const Declaration& callback, const std::string& arguments);
// "SessionClient.getLocations" -> "getLocations"
std::string endpointName(const char* qualified);

template <class R>
struct AsyncResult : std::false_type {};
template <class T>
struct AsyncResult<Task<T>> : std::true_type {
  using type = T;
};

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

// The asynchronous default endpoints move to the main thread first, as every
// asynchronous endpoint does, then report there and fail or answer. The throw follows
// the co_await rather than sitting in an awaiter: g++ 12 destroys an awaiter twice when
// its await_resume throws.
template <class T>
Task<T> reportThenFail(Declaration endpoint)
{
  co_await resumeOnMainThread();
  reportUnimplemented(endpoint);
  throw UnimplementedEndpointError(endpointName(endpoint.name));
}

template <class T>
Task<T> answerOnMainThread(Declaration endpoint, T value, bool reports)
{
  co_await resumeOnMainThread();
  if (reports)
    reportUnimplemented(endpoint);
  co_return value;
}

template <class A>
void describe(std::ostringstream& out, const A& argument)
{
  if constexpr (requires { out << argument; })
    out << argument;
  else
    out << "<value>";
}

template <class... Args>
std::string describeArguments(const Args&... arguments)
{
  std::ostringstream out;
  out << std::boolalpha;
  [[maybe_unused]] const char* separator = ""; // unread for a call without arguments
  ((out << separator, describe(out, arguments), separator = ", "), ...);
  return out.str();
}

} // namespace unimplementeddetail

template <class Signature>
struct UnimplementedEndpoint;

// The default endpoints of a client. Synchronous ones check the main thread.
template <class R, class... Args>
struct UnimplementedEndpoint<R(Args...)> {
  static constexpr bool isAsync = unimplementeddetail::AsyncResult<R>::value;

  // Reports, then returns nothing, no value, or (asynchronous) fails with
  // UnimplementedEndpointError naming the endpoint.
  static std::function<R(Args...)> reporting(Declaration endpoint)
  {
    using namespace unimplementeddetail;
    if constexpr (isAsync) {
      return [endpoint](Args...) -> R { return reportThenFail<typename AsyncResult<R>::type>(endpoint); };
    } else {
      static_assert(std::is_void_v<R> || isOptional<R>,
                    "an endpoint with a result needs a declared default or a placeholder");
      return [endpoint](Args...) -> R {
        assertMainThread(endpoint.name);
        reportUnimplemented(endpoint);
        if constexpr (!std::is_void_v<R>)
          return R{};
      };
    }
  }

  // Answers `value`; reports only when `reports` is set (a placeholder).
  template <class V>
  static std::function<R(Args...)> answering(Declaration endpoint, V value, bool reports)
  {
    using namespace unimplementeddetail;
    if constexpr (isAsync) {
      using T = typename AsyncResult<R>::type;
      return [endpoint, result = T(std::move(value)), reports](Args...) -> R {
        return answerOnMainThread<T>(endpoint, result, reports);
      };
    } else {
      return [endpoint, result = R(std::move(value)), reports](Args...) -> R {
        assertMainThread(endpoint.name);
        if (reports)
          reportUnimplemented(endpoint);
        return result;
      };
    }
  }
};

// unimplemented<Signature>(DECLARATION("Client.endpoint")[, declaredDefault | placeholder(v)])
// A declared default is answered silently; a placeholder is answered after the report.
template <class Signature>
std::function<Signature> unimplemented(Declaration endpoint)
{
  return UnimplementedEndpoint<Signature>::reporting(endpoint);
}

template <class Signature, class V>
std::function<Signature> unimplemented(Declaration endpoint, V declaredDefault)
{
  return UnimplementedEndpoint<Signature>::answering(endpoint, std::move(declaredDefault), false);
}

template <class Signature, class V>
std::function<Signature> unimplemented(Declaration endpoint, Placeholder<V> answer)
{
  return UnimplementedEndpoint<Signature>::answering(endpoint, std::move(answer.value), true);
}

// A callback field's value until its owner assigns one: reports "Unimplemented" with
// the declaration's place, its description and the call's arguments, and does nothing.
template <class... Args>
std::function<void(Args...)> unimplementedCallback(Declaration callback)
{
  return [callback](const Args&... arguments) {
    unimplementeddetail::reportCallback(callback, unimplementeddetail::describeArguments(arguments...));
  };
}
