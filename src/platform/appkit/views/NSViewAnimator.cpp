#include "platform/appkit/views/NSViewAnimator.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/layers/detail/PropertyAnimation.h"

using detail::PropertyAnimation;

void NSViewAnimator::setAlphaValue(CGFloat alpha)
{
  auto view = view_;
  PropertyAnimation::start(view.get(), "alphaValue", {view->alphaValue()}, {alpha},
                           [view](const std::vector<double>& v) { view->setAlphaValue(v[0]); });
}

void NSViewAnimator::setFrame(NSRect frame)
{
  auto view = view_;
  const NSRect f = view->frame();
  PropertyAnimation::start(view.get(), "frame", {f.minX(), f.minY(), f.width(), f.height()},
                           {frame.minX(), frame.minY(), frame.width(), frame.height()},
                           [view](const std::vector<double>& v) { view->setFrame({v[0], v[1], v[2], v[3]}); });
}

void NSViewAnimator::setFrameOrigin(NSPoint origin) { setFrame({origin, view_->frame().size}); }

void NSViewAnimator::setFrameSize(NSSize size) { setFrame({view_->frame().origin, size}); }

void NSViewAnimator::setBoundsOrigin(NSPoint origin)
{
  auto view = view_;
  const NSPoint from = view->bounds().origin;
  PropertyAnimation::start(view.get(), "boundsOrigin", {from.x, from.y}, {origin.x, origin.y},
                           [view](const std::vector<double>& v) {
                             if (view->isClipView())
                               view->scrollTo({v[0], v[1]});
                             else
                               view->setBoundsOrigin({v[0], v[1]});
                           });
}

void NSViewAnimator::setHidden(bool hidden)
{
  auto view = view_;
  const CGFloat alpha = view->alphaValue();
  if (hidden == view->isHidden())
    return;
  if (hidden) {
    PropertyAnimation::start(
        view.get(), "alphaValue", {alpha}, {0}, [view](const std::vector<double>& v) { view->setAlphaValue(v[0]); },
        [view, alpha] {
          view->setHidden(true);
          view->setAlphaValue(alpha);
        });
  } else {
    view->setAlphaValue(0);
    view->setHidden(false);
    PropertyAnimation::start(view.get(), "alphaValue", {0}, {alpha},
                             [view](const std::vector<double>& v) { view->setAlphaValue(v[0]); });
  }
}

void NSViewAnimator::setValue(const std::string& key, CGFloat value)
{
  auto view = view_;
  auto current = view->valueForAnimatableKey(key);
  if (!current)
    return;
  if (!view->animations().count(key)) {
    view->setValueForAnimatableKey(key, value);
    return;
  }
  PropertyAnimation::start(view.get(), key, {*current}, {value},
                           [view, key](const std::vector<double>& v) { view->setValueForAnimatableKey(key, v[0]); });
}
