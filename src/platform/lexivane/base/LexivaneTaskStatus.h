#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The outcome a callback object of the study-question service receives: success (with
// a value, or none when there is nothing), a failure with an HTTP-like code, or another
// ending (cancellation).
template <class T>
struct LexivaneTaskStatus {
  struct Success {
    std::optional<T> value;
  };
  struct Failure {
    std::int32_t code = 0;
    std::string message;
  };
  struct Other {};

  std::variant<Success, Failure, Other> outcome;
};
