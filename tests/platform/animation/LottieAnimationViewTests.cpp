#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

TEST(LottieAnimationViewTest, EachPlayEndsOnALaterTurnUnfinishedSoAChainRunsToItsEnd)
{
  auto view = make<LottieAnimationView>(LottieAnimation::named("WrapUpAnimation"));
  view->contentMode = LottieContentMode::scaleAspectFill;
  view->animationSpeed = 0.5;
  view->setValue(0, "gradient*.Transform.Opacity");
  EXPECT_EQ(view->fixedValues().at("gradient*.Transform.Opacity"), 0);

  std::vector<std::string> steps;
  view->play(0, 0.2, LottieLoopMode::playOnce, [&](bool finished) {
    steps.push_back("0.2 " + std::to_string(finished));
    view->play(view->currentProgress(), 0.5, LottieLoopMode::playOnce, [&](bool finished) {
      steps.push_back("0.5 " + std::to_string(finished));
      view->play(view->currentProgress(), 1.0, LottieLoopMode::playOnce, {});
    });
  });
  EXPECT_TRUE(steps.empty()); // never inside play
  EXPECT_TRUE(view->isAnimationPlaying());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(steps, (std::vector<std::string>{"0.2 0", "0.5 0"}));
  EXPECT_EQ(view->currentProgress(), 1.0);
  EXPECT_FALSE(view->isAnimationPlaying());
}

TEST(LottieAnimationViewTest, AMissingResourceGivesAViewWithoutAnimationThatStillCompletes)
{
  EXPECT_FALSE(LottieAnimation::named("NoSuchAnimation"));
  EXPECT_FALSE(LottieAnimation::named("../Info"));
  auto view = make<LottieAnimationView>(nullptr);
  bool called = false;
  view->play([&](bool finished) {
    called = true;
    EXPECT_FALSE(finished);
  });
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(called);
  view->setCurrentProgress(1);
  EXPECT_EQ(view->currentProgress(), 1);
  view->setCurrentProgress(7);
  EXPECT_EQ(view->currentProgress(), 1);
}

TEST(LottieAnimationViewTest, ANewPlayLeavesTheProgressToTheLatest)
{
  auto view = make<LottieAnimationView>(nullptr);
  int completions = 0;
  view->play(0, 0.3, LottieLoopMode::playOnce, [&](bool) { ++completions; });
  view->play(0, 0.6, LottieLoopMode::playOnce, [&](bool) { ++completions; });
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(view->currentProgress(), 0.6);
}
