#pragma once

#include "platform/appkit/views/NSView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class LottieAnimation;

enum class LottieLoopMode { playOnce, loop };
enum class LottieContentMode { top, scaleAspectFill, scaleAspectFit };

// Shows a vector animation. No screen of the application presents one yet, so the
// view draws nothing: each play ends on a later main-queue turn, calling its
// completion with finished = false, and a chain of plays and fades runs to its end. A
// view made without an animation (a missing resource) behaves the same.
class LottieAnimationView : public NSView {
public:
  using Completion = std::function<void(bool finished)>;

  explicit LottieAnimationView(std::shared_ptr<LottieAnimation> animation);

  const std::shared_ptr<LottieAnimation>& animation() const { return animation_; }

  LottieContentMode contentMode = LottieContentMode::top;
  LottieLoopMode loopMode = LottieLoopMode::playOnce;
  double animationSpeed = 1.0;

  // Gives every property that the key path ("gradient*.Transform.Opacity") matches a
  // fixed value.
  void setValue(double value, const std::string& keypath) { values_[keypath] = value; }
  const std::map<std::string, double>& fixedValues() const { return values_; }

  void play(Completion completion = {});
  void play(double fromProgress, double toProgress, LottieLoopMode loopMode, Completion completion = {});
  void stop();

  // 0 to 1; a play leaves it at its end.
  double currentProgress() const { return progress_; }
  void setCurrentProgress(double progress);
  bool isAnimationPlaying() const { return playing_; }

private:
  std::shared_ptr<LottieAnimation> animation_;
  std::map<std::string, double> values_;
  double progress_ = 0;
  bool playing_ = false;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
