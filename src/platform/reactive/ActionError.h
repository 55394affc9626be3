#pragma once

#include <exception>
#include <variant>

// Why an Action execution produced no elements: it was asked while one was running,
// or its work failed.
struct ActionNotEnabled {};
struct ActionUnderlyingError {
  std::exception_ptr error;
};
using ActionError = std::variant<ActionNotEnabled, ActionUnderlyingError>;
