#include "platform/appkit/views/NSWindowAnimator.h"

#include "platform/appkit/layers/detail/PropertyAnimation.h"
#include "platform/appkit/views/NSWindow.h"

using detail::PropertyAnimation;

void NSWindowAnimator::setAlphaValue(CGFloat alpha)
{
  std::weak_ptr<NSWindow> window = window_;
  PropertyAnimation::start(window_.get(), "alphaValue", {window_->alphaValue()}, {alpha},
                           [window](const std::vector<double>& v) {
                             if (auto w = window.lock())
                               w->setAlphaValue(v[0]);
                           });
}

void NSWindowAnimator::setFrame(NSRect frame)
{
  std::weak_ptr<NSWindow> window = window_;
  const NSRect f = window_->frame();
  PropertyAnimation::start(window_.get(), "frame", {f.minX(), f.minY(), f.width(), f.height()},
                           {frame.minX(), frame.minY(), frame.width(), frame.height()},
                           [window](const std::vector<double>& v) {
                             if (auto w = window.lock())
                               w->setFrame({v[0], v[1], v[2], v[3]});
                           });
}
