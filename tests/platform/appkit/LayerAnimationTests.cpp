#include "KitTestSupport.h"

#include "platform/appkit/layers/CAAnimationDelegate.h"
#include "platform/appkit/layers/CAAnimationGroup.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/foundation/MainScheduler.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<CABasicAnimation> basic(const std::string& path, double from, double to, double duration)
{
  auto a = std::make_shared<CABasicAnimation>(path);
  a->setFromValue(from);
  a->setToValue(to);
  a->setDuration(duration);
  return a;
}

double translationX(const CALayer& layer) { return layer.presentation()->transform().m41; }

TEST(LayerAnimation, SlideOutAndBackInAGroup)
{
  // Leftward slide over 0.5 s: out by the width in the first half, in from the right in the second.
  auto layer = std::make_shared<CALayer>();
  const double w = 100, d = 0.5;
  auto out = basic("transform.translation.x", 0, -w, d * 0.5);
  auto back = basic("transform.translation.x", w, 0, d * 0.5);
  back->setBeginTime(d * 0.5);
  auto group = std::make_shared<CAAnimationGroup>();
  group->setAnimations({out, back});
  group->setDuration(d);
  layer->add(group);

  struct Step {
    double at;
    double x;
  };
  const Step steps[] = {{0.125, -50}, {0.2499, -99.96}, {0.25, 100}, {0.375, 50}};
  double t = 0;
  for (const auto& step : steps) {
    clock().advance(step.at - t);
    t = step.at;
    EXPECT_NEAR(translationX(*layer), step.x, 0.1) << "at " << step.at;
  }
  clock().advance(d - t);
  EXPECT_EQ(translationX(*layer), 0);
  EXPECT_FALSE(layer->hasAnimations());
}

TEST(LayerAnimation, AutoreversingFlipNarrowsAndWidensBack)
{
  auto layer = std::make_shared<CALayer>();
  auto scale = basic("transform.scale.x", 1, 0, 0.25);
  scale->setAutoreverses(true);
  auto group = std::make_shared<CAAnimationGroup>();
  group->setAnimations({scale});
  group->setDuration(0.5);
  layer->add(group);
  clock().advance(0.25);
  EXPECT_NEAR(layer->presentation()->transform().m11, 0, 1e-9);
  clock().advance(0.125);
  EXPECT_NEAR(layer->presentation()->transform().m11, 0.5, 1e-9);
  EXPECT_EQ(layer->transform().m11, 1) << "the model value never changes";
}

TEST(LayerAnimation, KeyedAnimationReplacesTheRunningOneAndTellsItsDelegate)
{
  struct Delegate : CAAnimationDelegate {
    void animationDidStop(CAAnimation&, bool finished) override { stops.push_back(finished); }
    std::vector<bool> stops;
  };
  auto delegate = std::make_shared<Delegate>();
  auto layer = std::make_shared<CALayer>();
  auto first = basic("borderWidth", 0, 3, 0.4);
  first->setDelegate(delegate);
  auto second = basic("borderWidth", 0, 3, 0.4);
  second->setDelegate(delegate);
  layer->add(first, "color and width");
  layer->add(second, "color and width");
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"color and width"});
  EXPECT_EQ(layer->animation("color and width"), second);
  clock().runUntilIdle();
  EXPECT_EQ(delegate->stops, (std::vector<bool>{false, true}));
}

TEST(LayerAnimation, ColoursInterpolateAndFillForwardsHoldsTheEnd)
{
  auto layer = std::make_shared<CALayer>();
  auto color = std::make_shared<CABasicAnimation>("borderColor");
  color->setFromValue(CGColor{1, 0, 0, 0.01});
  color->setToValue(CGColor{1, 0, 0, 0.5});
  color->setDuration(1);
  color->setFillMode(CAMediaTimingFillMode::forwards);
  color->setRemovedOnCompletion(false);
  layer->add(color, "c");
  clock().advance(0.5);
  EXPECT_NEAR(layer->presentation()->borderColor()->alpha, 0.255, 1e-9);
  clock().advance(2);
  EXPECT_NEAR(layer->presentation()->borderColor()->alpha, 0.5, 1e-9);
}

TEST(AnimationContext, AnimatorStepsToTheEndAndCompletionRunsAfterTheFinalValue)
{
  auto view = make<NSView>(NSRect{0, 0, 10, 10});
  std::vector<std::string> order;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(0.5);
        view->animator().setAlphaValue(0);
        view->animator().setFrameOrigin({100, 0});
      },
      [&] { order.push_back("done at alpha " + std::to_string(int(view->alphaValue()))); });
  EXPECT_EQ(view->alphaValue(), 1) << "nothing changes inside the call";
  clock().advance(0.25);
  EXPECT_NEAR(view->alphaValue(), 0.5, 0.05);
  EXPECT_NEAR(view->frame().minX(), 50, 5);
  clock().advance(0.25);
  EXPECT_EQ(view->frame().minX(), 100);
  EXPECT_EQ(order, std::vector<std::string>{"done at alpha 0"});
}

TEST(AnimationContext, ZeroDurationSetsAtOnceAndCompletionStillComesLater)
{
  auto view = make<NSView>(NSRect{0, 0, 10, 10});
  bool done = false;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(0);
        view->animator().setAlphaValue(0.3);
      },
      [&] { done = true; });
  EXPECT_DOUBLE_EQ(view->alphaValue(), 0.3);
  EXPECT_FALSE(done);
  clock().advance(0);
  EXPECT_TRUE(done);
}

TEST(AnimationContext, CustomKeysAnimateOnlyWithAnEntryInAnimations)
{
  auto view = make<NSView>(NSRect{0, 0, 10, 10});
  double angle = 0;
  view->registerAnimatableKey("angle", [&] { return angle; }, [&](double v) { angle = v; });
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& c) {
    c.setDuration(1);
    view->animator().setValue("angle", 90);
  });
  EXPECT_EQ(angle, 90) << "no default animation: set at once";
  view->animations()["angle"] = std::make_shared<CABasicAnimation>("angle");
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& c) {
    c.setDuration(1);
    view->animator().setValue("angle", 0);
  });
  clock().advance(0.5);
  EXPECT_NEAR(angle, 45, 2);
  clock().runUntilIdle();
  EXPECT_EQ(angle, 0);
}

} // namespace
