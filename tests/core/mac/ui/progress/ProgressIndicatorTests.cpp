#include "ui/CommonScenes.h"
#include "ui/KitWindow.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSBox.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSProgressIndicator.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/Timer.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* progressRole = "AXProgressIndicator";

struct Indicator : ::testing::Test {
  Indicator()
  {
    registerUIKitScenes();
    controller = loaded<ProgressIndicatorViewController>();
    parent = kit.add(make<BasicView>(NSRect{20, 20, 100, 40}));
    parent->setTranslatesAutoresizingMaskIntoConstraints(false);
    width = parent->widthAnchor().constraintEqualToConstant(100);
    height = parent->heightAnchor().constraintEqualToConstant(40);
    NSLayoutConstraint::activate({width, height, parent->leadingAnchor().constraintEqualTo(kit.content->leadingAnchor(), 20),
                                  parent->topAnchor().constraintEqualTo(kit.content->topAnchor(), 20)});
  }

  void install(std::optional<ProgressType> type, std::optional<double> maxValue = std::nullopt)
  {
    controller->install(parent, type, width, height, maxValue);
  }

  // The roles of the box and the five dots, or of the circle, or of the system indicator.
  std::vector<std::string> roles() const
  {
    std::vector<std::string> result{controller->circlesBox()->accessibilityRole()};
    for (int i = 0; i < 5; ++i)
      result.push_back(controller->circleImageView(i)->accessibilityRole());
    result.push_back(controller->progressCircleImageView()->accessibilityRole());
    result.push_back(controller->standardProgressIndicator()->accessibilityRole());
    return result;
  }

  double scaleOfDot(int index) const
  {
    return std::any_cast<double>(controller->circleImageView(index)->layer()->presentation()->valueForKeyPath(
        "transform.scale"));
  }

  KitWindow kit{{400, 300}};
  std::shared_ptr<ProgressIndicatorViewController> controller;
  std::shared_ptr<BasicView> parent;
  std::shared_ptr<NSLayoutConstraint> width;
  std::shared_ptr<NSLayoutConstraint> height;
};

using Roles = std::vector<std::string>;

TEST_F(Indicator, InstallingLeavesItHiddenStillAndSilentWithItsDefaults)
{
  install(std::nullopt);
  EXPECT_EQ(controller->progressType(), ProgressType::FiveDots);
  EXPECT_EQ(controller->standardProgressIndicator()->maxValue(), 1.0);
  EXPECT_EQ(controller->standardProgressIndicator()->doubleValue(), 0.0);
  EXPECT_TRUE(parent->isHidden());
  EXPECT_FALSE(controller->progressTimer()->isValid());
  EXPECT_FALSE(controller->progressCircleTimer()->isValid());
  EXPECT_EQ(roles(), Roles(8, ""));
  EXPECT_EQ(controller->circlesBox()->accessibilityLabel(), std::optional<std::string>("Please Wait..."));
  EXPECT_EQ(controller->view()->superview(), parent);
  EXPECT_EQ(controller->circleImagesAndConstraints().size(), 5u);

  controller->showProgress(false);
  EXPECT_TRUE(parent->isHidden()) << "hiding a hidden indicator is harmless";
}

TEST_F(Indicator, EachFormSizesThePlaceholderAndShowsOnlyItsViews)
{
  struct Case {
    ProgressType type;
    CGFloat width, height;
    bool box, circle, system;
  };
  const Case cases[] = {
      {ProgressType::FiveDots, 210, 58, true, false, false},
      {ProgressType::Circle, 78, 78, false, true, false},
      {ProgressType::Bar, 100, 20, false, false, true},
      {ProgressType::Wheel, 20, 20, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    width->setConstant(100);
    height->setConstant(40);
    install(c.type);
    EXPECT_EQ(width->constant(), c.width);
    EXPECT_EQ(height->constant(), c.height);
    EXPECT_EQ(!controller->circlesBox()->isHidden(), c.box);
    EXPECT_EQ(!controller->circleImageView(4)->isHidden(), c.box);
    EXPECT_EQ(!controller->progressCircleImageView()->isHidden(), c.circle);
    EXPECT_EQ(!controller->standardProgressIndicator()->isHidden(), c.system);
  }
  // Without both constraints, neither changes.
  width->setConstant(100);
  height->setConstant(40);
  controller->install(parent, ProgressType::Circle, width, nullptr, std::nullopt);
  EXPECT_EQ(width->constant(), 100);
  EXPECT_EQ(height->constant(), 40);
}

TEST_F(Indicator, ShowProgressWithoutAnInstallDoesNothing)
{
  const auto before = roles();
  controller->showProgress(true);
  EXPECT_FALSE(controller->progressTimer()->isValid());
  EXPECT_FALSE(controller->progressCircleTimer()->isValid());
  EXPECT_EQ(roles(), before);
}

TEST_F(Indicator, TheFiveDotsPulseOneAfterAnotherEveryCycleAndAnnounceThemselves)
{
  install(ProgressType::FiveDots);
  controller->showProgress(true);
  EXPECT_FALSE(parent->isHidden());
  EXPECT_EQ(roles(), (Roles{progressRole, progressRole, progressRole, progressRole, progressRole, progressRole, "", ""}));
  auto timer = controller->progressTimer();
  EXPECT_TRUE(timer->isValid());
  EXPECT_EQ(timer->timeInterval(), 2.25);

  // The first cycle starts at once: dot 1 is at its largest after 0.75 s, dot 3 (which
  // starts 0.75 s late) has not grown yet.
  advanceClock(0.75);
  EXPECT_NEAR(scaleOfDot(0), 2.0, 0.05);
  EXPECT_NEAR(scaleOfDot(2), 1.0, 0.05);
  advanceClock(0.75);
  EXPECT_NEAR(scaleOfDot(0), 1.0, 0.05) << "shrunk back after 1.5 s";
  EXPECT_NEAR(scaleOfDot(2), 2.0, 0.05);

  // Showing again keeps the rhythm: the same timer goes on.
  controller->showProgress(true);
  EXPECT_EQ(controller->progressTimer(), timer);
  // The second cycle, at 2.25 s, swells dot 1 again.
  advanceClock(0.75 + 0.75);
  EXPECT_NEAR(scaleOfDot(0), 2.0, 0.05);

  controller->showProgress(false);
  EXPECT_TRUE(parent->isHidden());
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(roles(), Roles(8, ""));
}

TEST_F(Indicator, OnlyTheRoundDotsShowOverThePageAlsoWhileTheySwell)
{
  kit.content->setWantsLayer(true);
  kit.content->layer()->setBackgroundColor(CGColor{1, 1, 1, 1});
  width->setConstant(260);
  install(ProgressType::FiveDots);
  controller->showProgress(true);
  advanceClock(0.75);
  const auto frame = FrameCapture::of(*kit.window);
  // Dot 1 at twice its 18 points, dot 5 at its own size.
  for (const auto& [index, corner] : {std::pair{0, 16}, std::pair{4, 8}}) {
    SCOPED_TRACE(index);
    const auto dot = controller->circleImageView(index);
    const NSRect at = dot->convertTo(dot->bounds(), nullptr);
    const int centreX = int(at.midX());
    const int centreY = kit.window->contentView()->frame().size.height - int(at.midY());
    EXPECT_LT(frame.pixel(centreX, centreY).red, 0.9) << "the dot itself";
    // Just inside the corners of the dot's square: outside its circle, the page shows.
    for (const auto& [dx, dy] : {std::pair{-corner, -corner}, std::pair{corner, corner}})
      EXPECT_EQ(frame.pixel(centreX + dx, centreY + dy).red, 1.0) << dx << ", " << dy;
  }
}

TEST_F(Indicator, TheCircleTurnsOneDegreeAStepAndStartsAgainAfterAFullTurn)
{
  install(ProgressType::Circle);
  auto atRest = controller->progressCircleImageView()->image();
  EXPECT_EQ(atRest, controller->atRestImage());
  controller->showProgress(true);
  EXPECT_EQ(roles()[6], progressRole);
  EXPECT_EQ(controller->circleProgressDegrees(), 359) << "the first step drew 360 at once";
  EXPECT_NE(controller->progressCircleImageView()->image(), atRest);
  for (int step = 0; step < 359; ++step)
    advanceClock(0.005);
  EXPECT_EQ(controller->circleProgressDegrees(), 0) << "the step drawn at 1 leaves 0";
  advanceClock(0.005);
  EXPECT_EQ(controller->circleProgressDegrees(), 359) << "then 360 is drawn again";

  auto running = controller->progressCircleTimer();
  controller->showProgress(true);
  EXPECT_EQ(controller->progressCircleTimer(), running) << "not restarted";
  controller->showProgress(false);
  EXPECT_FALSE(running->isValid());
}

TEST_F(Indicator, TheBarShowsItsValueAndGoesIndeterminateWhenShown)
{
  install(ProgressType::Bar);
  auto bar = controller->standardProgressIndicator();
  EXPECT_EQ(bar->style(), NSProgressIndicatorStyle::bar);
  EXPECT_FALSE(bar->isIndeterminate());
  controller->setProgressValue(0.4);
  EXPECT_FALSE(parent->isHidden());
  EXPECT_EQ(bar->doubleValue(), 0.4);
  EXPECT_EQ(bar->accessibilityRole(), progressRole);
  controller->setProgressValue(std::nullopt);
  EXPECT_TRUE(parent->isHidden());
  EXPECT_EQ(bar->accessibilityRole(), "");
  controller->setProgressMaxValue(10);
  EXPECT_EQ(bar->maxValue(), 10);
  controller->showProgress(true);
  EXPECT_TRUE(bar->isIndeterminate());
}

TEST_F(Indicator, TheWheelSpinsWhileShown)
{
  install(ProgressType::Wheel, 5.0);
  auto wheel = controller->standardProgressIndicator();
  EXPECT_EQ(wheel->style(), NSProgressIndicatorStyle::spinning);
  EXPECT_EQ(wheel->maxValue(), 5.0);
  controller->showProgress(true);
  EXPECT_TRUE(wheel->isAnimating());
  EXPECT_EQ(wheel->accessibilityRole(), progressRole);
  controller->showProgress(false);
  EXPECT_FALSE(wheel->isAnimating());
}

TEST_F(Indicator, TheSpokenLabelCanBeSetAndRestoredAndIsNeverAHoverTooltip)
{
  install(ProgressType::FiveDots);
  controller->setProgressToolTip(std::string("Loading pages"));
  EXPECT_EQ(controller->circlesBox()->accessibilityLabel(), std::optional<std::string>("Loading pages"));
  EXPECT_EQ(controller->circleImageView(2)->accessibilityLabel(), std::optional<std::string>("Loading pages"));
  EXPECT_EQ(controller->circleImageView(2)->accessibilityRole(), progressRole) << "even while hidden";
  EXPECT_EQ(controller->circlesBox()->toolTip(), std::nullopt);
  controller->setProgressToolTip();
  EXPECT_EQ(controller->toolTip(), "Please Wait...");
  EXPECT_EQ(controller->circleImageView(0)->accessibilityLabel(), std::optional<std::string>("Please Wait..."));
}

// A host that goes away without hiding the indicator must not leave its timers running.
TEST_F(Indicator, AControllerThatGoesStopsItsTimers)
{
  install(ProgressType::Circle);
  controller->showProgress(true);
  auto spin = controller->progressCircleTimer();
  ASSERT_TRUE(spin->isValid());
  std::weak_ptr<ProgressIndicatorViewController> gone = controller;
  parent->removeFromSuperview();
  parent.reset();
  controller.reset();
  EXPECT_TRUE(gone.expired()) << "the timer does not keep the controller";
  EXPECT_FALSE(spin->isValid());
  advanceClock(1.0);
}

} // namespace
