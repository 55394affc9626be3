#include "platform/animation/LottieAnimationView.h"

#include "platform/animation/LottieAnimation.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

std::shared_ptr<LottieAnimation> LottieAnimation::named(const std::string& name)
{
  const auto path = Bundle::main().path(name, "json", "animations");
  if (!path)
    return nullptr;
  return std::make_shared<LottieAnimation>(name, *path);
}

LottieAnimationView::LottieAnimationView(std::shared_ptr<LottieAnimation> animation) : animation_(std::move(animation)) {}

void LottieAnimationView::play(Completion completion)
{
  play(0, 1, loopMode, std::move(completion));
}

void LottieAnimationView::play(double, double toProgress, LottieLoopMode, Completion completion)
{
  assertMainThread("LottieAnimationView::play");
  // A new play ends the one before it, as unfinished.
  const int generation = ++*generation_;
  playing_ = true;
  std::weak_ptr<int> alive = generation_;
  const double end = std::clamp(toProgress, 0.0, 1.0);
  MainScheduler::main().post([this, alive, generation, end, completion = std::move(completion)] {
    auto current = alive.lock();
    if (!current)
      return;
    if (*current == generation) {
      playing_ = false;
      progress_ = end;
    }
    if (completion)
      completion(false); // nothing was drawn, so the play never counts as finished
  });
}

void LottieAnimationView::stop()
{
  ++*generation_;
  playing_ = false;
}

void LottieAnimationView::setCurrentProgress(double progress)
{
  stop();
  progress_ = std::clamp(progress, 0.0, 1.0);
}
