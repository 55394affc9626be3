#include "core/mac/ui/views/CardAnimations.h"

#include "platform/appkit/layers/CAAnimationGroup.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/MainThread.h"

namespace {

std::shared_ptr<CABasicAnimation> translationX(CGFloat from, CGFloat to, double duration)
{
  auto animation = std::make_shared<CABasicAnimation>("transform.translation.x");
  animation->setFromValue(from);
  animation->setToValue(to);
  animation->setDuration(duration);
  return animation;
}

} // namespace

void animateFlip(NSView& view, double duration)
{
  assertMainThread("animateFlip");
  auto layer = view.layer();
  if (!layer)
    return;
  auto translation = translationX(0, view.frame().width() * 0.5, duration * 0.5);
  translation->setAutoreverses(true);
  auto scale = std::make_shared<CABasicAnimation>("transform.scale.x");
  scale->setFromValue(CGFloat(1));
  scale->setToValue(CGFloat(0));
  scale->setDuration(duration * 0.5);
  scale->setAutoreverses(true);
  auto group = std::make_shared<CAAnimationGroup>();
  group->setDuration(duration);
  group->setAnimations({scale, translation});
  layer->add(group);
}

void animateSlide(NSView& view, bool leftward, double duration)
{
  assertMainThread("animateSlide");
  auto layer = view.layer();
  if (!layer)
    return;
  const CGFloat width = view.frame().width();
  const CGFloat shift = leftward ? -width : width;
  auto out = translationX(0, shift, duration * 0.5);
  auto in = translationX(-shift, 0, duration * 0.5);
  in->setBeginTime(duration * 0.5);
  auto group = std::make_shared<CAAnimationGroup>();
  group->setDuration(duration);
  group->setAnimations({out, in});
  layer->add(group);
}
