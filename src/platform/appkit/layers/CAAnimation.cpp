#include "platform/appkit/layers/CAAnimation.h"

#include "platform/foundation/MainScheduler.h"

#include <cmath>

double CACurrentMediaTime() { return MainScheduler::main().now(); }

double CAAnimation::activeDuration(double inheritedDuration) const
{
  const double d = duration_ > 0 ? duration_ : inheritedDuration;
  const double repeats = repeatCount_ > 0 ? repeatCount_ : 1;
  return d * (autoreverses_ ? 2 : 1) * repeats;
}

void CAAnimation::apply(double localTime, double inheritedDuration, const ValueSource& model,
                        const ValueSink& sink) const
{
  const double d = duration_ > 0 ? duration_ : inheritedDuration;
  const double total = activeDuration(inheritedDuration);
  if (localTime < 0)
    return;
  const bool ended = localTime >= total;
  if (ended && fillMode_ != CAMediaTimingFillMode::forwards && fillMode_ != CAMediaTimingFillMode::both)
    return;
  double fraction = 1;
  if (d > 0) {
    const double cycle = autoreverses_ ? 2 * d : d;
    double inCycle = ended ? (autoreverses_ ? 2 * d : d) : std::fmod(localTime, cycle);
    fraction = inCycle / d;
    if (fraction > 1)
      fraction = 2 - fraction;
  }
  const double progress = timingFunction_ ? timingFunction_->evaluate(fraction) : fraction;
  applyProgress(progress, std::fmin(localTime, total), model, sink);
}
