#pragma once

#include "platform/appkit/layers/CAAnimation.h"

#include <vector>

// Runs its animations together; their begin times count from the group's start and
// those without a duration take the group's.
class CAAnimationGroup : public CAAnimation {
public:
  const std::vector<std::shared_ptr<CAAnimation>>& animations() const { return animations_; }
  void setAnimations(std::vector<std::shared_ptr<CAAnimation>> animations) { animations_ = std::move(animations); }

protected:
  void applyProgress(double progress, double localTime, const ValueSource& model,
                     const ValueSink& sink) const override;

private:
  std::vector<std::shared_ptr<CAAnimation>> animations_;
};
