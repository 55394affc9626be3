#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

namespace detail {

// A press counts one more than the previous press when it comes within the
// double-click interval after it, within 4 points and with the same button; one
// timed before it (on another clock) starts a new run.
class ClickCounter {
public:
  long press(int button, NSPoint windowPoint, double time, double interval);
  void reset() { count_ = 0; }

private:
  long count_ = 0;
  int button_ = -1;
  NSPoint point_;
  double time_ = 0;
};

} // namespace detail
