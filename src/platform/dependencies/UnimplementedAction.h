#pragma once

#include "platform/dependencies/Unimplemented.h"

#include <functional>

// The placeholder of a callback field that takes no arguments: reports "Unimplemented"
// with the declaration's place, and does nothing.
inline std::function<void()> unimplementedAction(Declaration callback)
{
  return [callback] { unimplementeddetail::reportCallback(callback, ""); };
}
