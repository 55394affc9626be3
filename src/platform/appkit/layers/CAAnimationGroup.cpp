#include "platform/appkit/layers/CAAnimationGroup.h"

void CAAnimationGroup::applyProgress(double progress, double, const ValueSource& model, const ValueSink& sink) const
{
  // The group's pacing maps its own time; children see that paced time.
  const double d = activeDuration() / (autoreverses() ? 2 : 1) / (repeatCount() > 0 ? repeatCount() : 1);
  const double groupTime = progress * d;
  for (const auto& animation : animations_) {
    const double local = groupTime - animation->beginTime();
    if (animation->beginTime() > groupTime)
      continue;
    animation->apply(local, d, model, sink);
  }
}
