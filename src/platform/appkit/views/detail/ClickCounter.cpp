#include "platform/appkit/views/detail/ClickCounter.h"

#include <cmath>

namespace detail {

long ClickCounter::press(int button, NSPoint windowPoint, double time, double interval)
{
  constexpr CGFloat slop = 4;
  const double gap = time - time_;
  const bool continues = count_ > 0 && button == button_ && gap >= 0 && gap <= interval &&
                         std::abs(windowPoint.x - point_.x) <= slop && std::abs(windowPoint.y - point_.y) <= slop;
  count_ = continues ? count_ + 1 : 1;
  button_ = button;
  point_ = windowPoint;
  time_ = time;
  return count_;
}

} // namespace detail
