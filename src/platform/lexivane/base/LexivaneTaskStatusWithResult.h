#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

// The outcome a callback-style member hands its callback: the result, an error (with a
// partial result when there is one), or cancellation through its token.
template <class T>
struct LexivaneTaskStatusWithResult {
  struct Result {
    T value;
  };
  struct Error {
    std::string message;
    std::int32_t code = 0;
    std::optional<T> partial;
  };
  struct Cancelled {};

  std::variant<Result, Error, Cancelled> outcome;
};

// The callback of a callback-style member of a book; it runs once, on a later turn of
// the main queue.
template <class T>
using JQBookTaskDelegate = std::function<void(const LexivaneTaskStatusWithResult<T>&)>;
