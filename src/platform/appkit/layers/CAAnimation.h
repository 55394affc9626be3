#pragma once

#include "platform/appkit/layers/CAMediaTimingFunction.h"
#include "platform/foundation/NSObject.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CAAnimationDelegate;

// The scheduler's clock, which layer animations run on.
double CACurrentMediaTime();

enum class CAMediaTimingFillMode { removed, forwards, backwards, both };

// Timing shared by every layer animation. Values are produced by subclasses for the
// key paths they animate.
class CAAnimation : public NSObject {
public:
  // Receives an animated value for a key path.
  using ValueSink = std::function<void(const std::string& keyPath, const std::any& value)>;
  using ValueSource = std::function<std::any(const std::string& keyPath)>;

  double duration() const { return duration_; }
  void setDuration(double duration) { duration_ = duration; }
  // Absolute on CACurrentMediaTime(), or relative to the group inside a group; 0 starts
  // when added.
  double beginTime() const { return beginTime_; }
  void setBeginTime(double time) { beginTime_ = time; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool autoreverses) { autoreverses_ = autoreverses; }
  float repeatCount() const { return repeatCount_; }
  void setRepeatCount(float count) { repeatCount_ = count; }
  CAMediaTimingFillMode fillMode() const { return fillMode_; }
  void setFillMode(CAMediaTimingFillMode mode) { fillMode_ = mode; }
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
  const std::optional<CAMediaTimingFunction>& timingFunction() const { return timingFunction_; }
  void setTimingFunction(std::optional<CAMediaTimingFunction> function) { timingFunction_ = function; }
  // Held strongly, as the platform does.
  std::shared_ptr<CAAnimationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<CAAnimationDelegate> delegate) { delegate_ = std::move(delegate); }

  // Active length with autoreverse and repeats, taking `inheritedDuration` when the
  // animation has none of its own.
  double activeDuration(double inheritedDuration = 0.25) const;
  // Writes the values at `localTime` seconds after the start; nothing before the start
  // or after the end (unless filled forwards).
  void apply(double localTime, double inheritedDuration, const ValueSource& model, const ValueSink& sink) const;

protected:
  // Progress in [0, 1] already paced by the timing function.
  virtual void applyProgress(double progress, double localTime, const ValueSource& model,
                             const ValueSink& sink) const = 0;

private:
  double duration_ = 0;
  double beginTime_ = 0;
  bool autoreverses_ = false;
  float repeatCount_ = 0;
  CAMediaTimingFillMode fillMode_ = CAMediaTimingFillMode::removed;
  bool removedOnCompletion_ = true;
  std::optional<CAMediaTimingFunction> timingFunction_;
  std::shared_ptr<CAAnimationDelegate> delegate_;
};
