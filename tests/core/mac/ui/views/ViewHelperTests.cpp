#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/CardAnimations.h"
#include "core/mac/ui/views/FocusBorder.h"
#include "core/mac/ui/views/ViewTreeHelpers.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CAAnimationGroup.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSViewController.h"

#include <gtest/gtest.h>

#include <any>

namespace {

double translationX(const CALayer& layer)
{
  return std::any_cast<double>(layer.presentation()->valueForKeyPath("transform.translation.x"));
}

TEST(FocusBorder, ThePlatformsFullKeyboardAccessDecidesWhetherTheLayerChangesAtAll)
{
  auto layer = std::make_shared<CALayer>();
  layer->setCornerRadius(2);
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  basicFocusMe(layer, true);
  largeFocusMe(layer, false);
  EXPECT_EQ(layer->cornerRadius(), 2);
  EXPECT_EQ(layer->borderWidth(), 0);
  EXPECT_TRUE(layer->animationKeys().empty());

  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  largeFocusMe(layer, true);
  largeFocusMe(layer, true);
  EXPECT_EQ(layer->cornerRadius(), 16);
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"color and width"}) << "one group, replaced";
  auto group = std::dynamic_pointer_cast<CAAnimationGroup>(layer->animation("color and width"));
  ASSERT_TRUE(group);
  EXPECT_DOUBLE_EQ(group->duration(), 0.4);
  ASSERT_EQ(group->animations().size(), 2u);
  auto color = std::dynamic_pointer_cast<CABasicAnimation>(group->animations()[0]);
  auto width = std::dynamic_pointer_cast<CABasicAnimation>(group->animations()[1]);
  EXPECT_EQ(color->keyPath(), "borderColor");
  EXPECT_NEAR(std::any_cast<CGColor>(color->fromValue()).alpha, 0.01, 1e-6);
  EXPECT_EQ(width->keyPath(), "borderWidth");
  // Halfway through, the border is halfway in (linear pacing).
  advanceClock(0.2);
  EXPECT_NEAR(layer->presentation()->borderWidth(), 1.5, 0.1);
  advanceClock(0.3);
  EXPECT_EQ(layer->borderWidth(), 3);
  EXPECT_TRUE(near(*layer->borderColor(), paletteBrandPrimary()->withAlphaComponent(0.5)->cgColor()));

  animateFocusBorder(nullptr, true, 8); // no layer: nothing to do
}

TEST(ViewTree, TheParentViewControllerIsTheNearestAlongTheResponderChain)
{
  auto outer = make<NSViewController>();
  outer->setView(make<NSView>(NSRect{0, 0, 200, 200}));
  auto inner = make<NSViewController>();
  inner->setView(make<NSView>(NSRect{0, 0, 100, 100}));
  outer->view()->addSubview(inner->view());
  auto leaf = make<NSView>(NSRect{0, 0, 10, 10});
  inner->view()->addSubview(leaf);
  EXPECT_EQ(parentViewController(*leaf), inner);
  EXPECT_EQ(parentViewController(*inner->view()), inner);
  EXPECT_EQ(parentViewController(*make<NSView>(NSRect{})), nullptr);
}

TEST(CardAnimations, ASlideLeavesByTheWidthAndComesBackFromTheOtherSide)
{
  auto view = make<BasicView>(NSRect{0, 0, 120, 40});
  view->setBorderWidth(0);
  animateSlide(*view, true, 0.5);
  advanceClock(0.24);
  EXPECT_NEAR(translationX(*view->layer()), -120 * 0.24 / 0.25, 1);
  advanceClock(0.02);
  EXPECT_GT(translationX(*view->layer()), 100) << "coming back in from the right";
  advanceClock(0.25);
  EXPECT_EQ(translationX(*view->layer()), 0);

  animateSlide(*view, false, 0.5);
  advanceClock(0.2);
  EXPECT_GT(translationX(*view->layer()), 80);

  auto unlayered = make<NSView>(NSRect{0, 0, 10, 10});
  animateSlide(*unlayered, true, 0.5);
  animateFlip(*unlayered, 0.5);
  EXPECT_EQ(unlayered->layer(), nullptr);
}

TEST(CardAnimations, AFlipNarrowsTheViewToItsCentreAndBack)
{
  auto view = make<BasicView>(NSRect{0, 0, 100, 40});
  view->setBorderWidth(0);
  animateFlip(*view, 0.5);
  advanceClock(0.25);
  auto shown = view->layer()->presentation();
  EXPECT_NEAR(std::any_cast<double>(shown->valueForKeyPath("transform.scale.x")), 0, 0.05);
  EXPECT_NEAR(std::any_cast<double>(shown->valueForKeyPath("transform.translation.x")), 50, 2);
  advanceClock(0.3);
  EXPECT_NEAR(std::any_cast<double>(view->layer()->presentation()->valueForKeyPath("transform.scale.x")), 1, 1e-9);
}

} // namespace
