#pragma once

#include "platform/foundation/NSError.h"

#include <functional>
#include <optional>

// Guards work that the UI runtime may abort with an NSException (closing a window,
// bringing one forward) by turning the exception into an error value. Only
// NSException is caught; any other exception goes on up. It reports through its
// result and error alone and does not log; callers log "Caught an exception: "
// with the error. The block runs at once, on the caller's thread.
class ExceptionWrapper {
public:
  // True when the block finished; the error is left as it was. False when the block
  // raised an NSException; the error, when one is given, is then: domain = the
  // exception's name, code 0, user info = the exception's (empty without one) plus
  // its reason under NSLocalizedFailureReasonErrorKey unless that key is there.
  static bool catchException(const std::function<void()>& tryBlock, std::optional<NSError>* error);
};
