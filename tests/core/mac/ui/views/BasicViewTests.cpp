#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSTrackingArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BasicView, ANewViewHasItsDefaultsAndLeavesTheLayerAlone)
{
  auto view = make<BasicView>(NSRect{0, 0, 50, 50});
  EXPECT_FALSE(view->acceptsFirstResponder());
  EXPECT_FALSE(view->useBasicFocusMe() || view->overrideTabHandling() || view->overrideArrowHandling() ||
               view->overrideEscapeHandling() || view->haveKeyDown());
  EXPECT_EQ(std::string(BasicView::trackingIdTag), "trackingDelegate");
  EXPECT_EQ(view->backgroundColor(), paletteDefaultBackground());
  EXPECT_EQ(view->borderColor(), paletteDefaultBackground());
  EXPECT_EQ(view->shadowColor(), paletteClear());
  EXPECT_EQ(view->shadowOpacity(), 1.0f);
  EXPECT_TRUE(near(view->focusBackgroundColor()->cgColor(), rgb(0xE53872)));
  EXPECT_EQ(view->layer(), nullptr) << "the defaults reach no layer by themselves";
  EXPECT_FALSE(view->savedTooltip());
  EXPECT_FALSE(view->isFlipped());
  EXPECT_TRUE(make<FlippedBasicView>(NSRect{})->isFlipped());
}

TEST(BasicView, AssigningOneLayerPropertyMakesTheViewLayerBackedWithAllEight)
{
  auto view = make<BasicView>(NSRect{0, 0, 50, 50});
  view->setCornerRadius(6);
  view->setBorderWidth(2);
  view->setShadowOffset({1, -2});
  ASSERT_TRUE(view->layer());
  auto layer = view->layer();
  EXPECT_TRUE(near(*layer->backgroundColor(), paletteDefaultBackground()->cgColor()));
  EXPECT_TRUE(near(*layer->borderColor(), paletteDefaultBackground()->cgColor()));
  EXPECT_EQ(layer->cornerRadius(), 6);
  EXPECT_EQ(layer->borderWidth(), 2);
  EXPECT_EQ(layer->shadowOpacity(), 1.0f);
  EXPECT_TRUE(near(*layer->shadowColor(), CGColor{0, 0, 0, 0}));
  EXPECT_EQ(layer->shadowOffset(), (NSSize{1, -2}));
  EXPECT_EQ(layer->shadowRadius(), 0);

  view->setBackgroundColor(paletteHexE65E15());
  EXPECT_TRUE(near(*layer->backgroundColor(), rgb(0xE65E15)));

  // A redraw applies the stored values again over whatever the layer holds.
  layer->setBorderWidth(9);
  view->draw(view->bounds());
  EXPECT_EQ(layer->borderWidth(), 2);
}

TEST(BasicView, AShadowIsCopiedIntoTheViewsPropertiesAndNoneResetsThemButTheOpacity)
{
  auto view = make<BasicView>(NSRect{0, 0, 50, 50});
  view->setShadowOpacity(0.4f);
  auto shadow = std::make_shared<NSShadow>();
  shadow->setShadowColor(paletteHex000000());
  shadow->setShadowOffset({0, -3});
  shadow->setShadowBlurRadius(5);
  view->setShadow(shadow);
  EXPECT_EQ(view->shadow(), shadow);
  EXPECT_EQ(view->shadowColor(), paletteHex000000());
  EXPECT_EQ(view->shadowOffset(), (NSSize{0, -3}));
  EXPECT_EQ(view->shadowRadius(), 5);
  EXPECT_TRUE(near(*view->layer()->shadowColor(), rgb(0x000000)));

  view->setShadow(nullptr);
  EXPECT_TRUE(near(view->shadowColor()->cgColor(), CGColor{0, 0, 0, 0}));
  EXPECT_EQ(view->shadowOffset(), (NSSize{0, 0}));
  EXPECT_EQ(view->shadowRadius(), 0);
  EXPECT_EQ(view->shadowOpacity(), 0.4f);
}

class FocusBorderOfBasicView : public testing::TestWithParam<bool> {};

TEST_P(FocusBorderOfBasicView, FocusIsPublishedAlwaysAndTheBorderShownOnlyUnderFullKeyboardAccess)
{
  const bool fullKeyboardAccess = GetParam();
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(fullKeyboardAccess);
  KitWindow kit;
  auto view = kit.add(make<BasicView>(NSRect{10, 10, 60, 40}));
  auto other = kit.add(make<BasicView>(NSRect{100, 10, 60, 40}));
  for (auto& v : {view, other})
    v->setAcceptsFirst(true);
  view->setUseBasicFocusMe(true);
  view->setBorderWidth(0); // layer-backed, radius 0
  std::vector<bool> focus;
  view->focusChange().subscribe([&](bool value) { focus.push_back(value); });

  ASSERT_TRUE(kit.window->makeFirstResponder(view));
  auto layer = view->layer();
  EXPECT_EQ(layer->cornerRadius(), fullKeyboardAccess ? 8 : 0);
  EXPECT_EQ(layer->borderWidth(), fullKeyboardAccess ? 3 : 0);
  EXPECT_EQ(layer->animationKeys(), fullKeyboardAccess ? std::vector<std::string>{"color and width"}
                                                       : std::vector<std::string>{});
  if (fullKeyboardAccess) {
    auto expected = paletteBrandPrimary()->withAlphaComponent(0.5)->cgColor();
    EXPECT_TRUE(near(*layer->borderColor(), expected));
  }

  ASSERT_TRUE(kit.window->makeFirstResponder(other));
  EXPECT_EQ(focus, (std::vector<bool>{true, false}));
  EXPECT_EQ(layer->borderWidth(), 0);
  EXPECT_EQ(layer->cornerRadius(), fullKeyboardAccess ? 8 : 0) << "the radius stays";
  if (fullKeyboardAccess) {
    EXPECT_TRUE(near(*layer->borderColor(), paletteDefaultBackground()->cgColor()));
  }
}

INSTANTIATE_TEST_SUITE_P(FullKeyboardAccess, FocusBorderOfBasicView, testing::Bool());

TEST(BasicView, HoverIsReportedThroughTheViewsOwnTrackingAreaOnly)
{
  KitWindow kit;
  auto view = kit.add(make<BasicView>(NSRect{100, 100, 50, 50}));
  std::vector<std::string> log;
  view->enteredTrackingArea().subscribe([&] { log.push_back("entered"); });
  view->leftTrackingArea().subscribe([&] { log.push_back("left"); });
  // Someone else's area on the view: its crossings are ignored, and it survives.
  auto foreign = std::make_shared<NSTrackingArea>(
      NSRect{0, 0, 50, 50},
      NSTrackingAreaOptions{NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways}, view,
      NSTrackingArea::UserInfo{{"tag", std::string("other")}});
  view->addTrackingArea(foreign);
  // A tagged area whose value is not the tag text is not the view's own either.
  auto mislabelled = std::make_shared<NSTrackingArea>(
      NSRect{0, 0, 50, 50},
      NSTrackingAreaOptions{NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways}, view,
      NSTrackingArea::UserInfo{{BasicView::trackingIdTag, 7}});
  view->addTrackingArea(mislabelled);

  TestEvents::moveMouse(*kit.window, {120, 120});
  TestEvents::moveMouse(*kit.window, {10, 10});
  EXPECT_TRUE(log.empty()) << "the view adds no area by itself";

  view->addOwnTrackingArea();
  view->addOwnTrackingArea();
  EXPECT_EQ(view->trackingAreas().size(), 2u) << "one own area besides the foreign one";
  TestEvents::moveMouse(*kit.window, {120, 120});
  TestEvents::moveMouse(*kit.window, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"entered", "left"}));

  // The own area follows the view's visible rectangle when the view moves.
  view->setFrameOrigin({200, 100});
  TestEvents::moveMouse(*kit.window, {220, 120});
  EXPECT_EQ(log.back(), "entered");
  TestEvents::leaveWindow(*kit.window);
  EXPECT_EQ(log.back(), "left");

  view->removeOwnTrackingAreas();
  ASSERT_EQ(view->trackingAreas().size(), 1u);
  EXPECT_EQ(view->trackingAreas().front(), foreign);
}

TEST(BasicView, TooltipsArePutAsideUnderASlideOverPanelAndRestored)
{
  auto view = make<BasicView>(NSRect{0, 0, 50, 50});
  view->setToolTip("Open the book");
  view->hideTooltipForSlideOver(true);
  EXPECT_FALSE(view->toolTip());
  EXPECT_EQ(view->savedTooltip(), "Open the book");
  view->hideTooltipForSlideOver(true);
  EXPECT_EQ(view->savedTooltip(), "Open the book") << "hiding again without a tooltip keeps what was saved";
  view->hideTooltipForSlideOver(false);
  EXPECT_EQ(view->toolTip(), "Open the book");
  EXPECT_FALSE(view->savedTooltip());

  view->setToolTip("Changed");
  view->hideTooltipForSlideOver(false);
  EXPECT_EQ(view->toolTip(), "Changed") << "restoring with nothing saved leaves the tooltip";
}

TEST(BasicView, SiblingTooltipsAreHiddenInEverySubtreeButTheViewsOwn)
{
  auto root = make<NSView>(NSRect{0, 0, 300, 300});
  auto panel = make<BasicView>(NSRect{0, 0, 100, 100});
  panel->setToolTip("panel");
  auto sibling = make<BasicView>(NSRect{100, 0, 100, 100});
  sibling->setToolTip("sibling");
  // A plain container with an adopting view three levels down.
  auto container = make<NSView>(NSRect{200, 0, 100, 100});
  auto middle = make<NSView>(NSRect{0, 0, 50, 50});
  auto inner = make<NSView>(NSRect{0, 0, 20, 20});
  auto deep = make<BasicView>(NSRect{0, 0, 10, 10});
  deep->setToolTip("deep");
  inner->addSubview(deep);
  middle->addSubview(inner);
  container->addSubview(middle);
  container->setToolTip("plain");
  for (auto& v : {std::static_pointer_cast<NSView>(panel), std::static_pointer_cast<NSView>(sibling), container})
    root->addSubview(v);

  panel->hideSiblingTooltipsForSlideOver(true);
  EXPECT_EQ(panel->toolTip(), "panel");
  EXPECT_FALSE(sibling->toolTip());
  EXPECT_FALSE(deep->toolTip());
  EXPECT_EQ(container->toolTip(), "plain") << "views that do not adopt the protocol are walked through";
  panel->hideSiblingTooltipsForSlideOver(false);
  EXPECT_EQ(sibling->toolTip(), "sibling");
  EXPECT_EQ(deep->toolTip(), "deep");

  auto alone = make<BasicView>(NSRect{});
  alone->hideSiblingTooltipsForSlideOver(true); // no superview: nothing happens
}

TEST(BasicView, TheAppearanceEventArrivesAfterTheChangeHasBeenDelivered)
{
  KitWindow kit;
  auto view = kit.add(make<BasicView>(NSRect{0, 0, 50, 50}));
  int events = 0;
  view->didChangeEffectiveAppearance().subscribe([&] { ++events; });
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  EXPECT_EQ(events, 0) << "never during the delivery";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(events, 1);
  NSApp->setAppearance(nullptr);
}

TEST(BasicView, ColoursResolvedOnTheAppearanceEventFollowTheViewsNewLook)
{
  KitWindow kit;
  auto view = kit.add(make<BasicView>(NSRect{0, 0, 50, 50}));
  const auto in = [](NSAppearance::Name name) {
    CGColor colour{};
    NSAppearance::named(name)->performAsCurrentDrawingAppearance([&] { colour = paletteBrightText()->cgColor(); });
    return colour;
  };
  ASSERT_FALSE(near(in(NSAppearance::Name::aqua), in(NSAppearance::Name::darkAqua)));
  std::vector<CGColor> seen;
  view->didChangeEffectiveAppearance().subscribe([&] { seen.push_back(paletteBrightText()->cgColor()); });
  // The drawing look is set to the application's a turn after each change, after the
  // view's event was asked for.
  for (const auto& name : {NSAppearance::Name::darkAqua, NSAppearance::Name::aqua}) {
    NSAppearance::setCurrent(NSApp->effectiveAppearance());
    NSApp->setAppearance(NSAppearance::named(name));
    VirtualScheduler::current().runUntilIdle();
    NSAppearance::setCurrent(NSApp->effectiveAppearance());
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(near(seen[0], in(NSAppearance::Name::darkAqua))) << "the dark look's colour after Dark";
  EXPECT_TRUE(near(seen[1], in(NSAppearance::Name::aqua))) << "the light look's colour after Light again";
  NSAppearance::setCurrent(nullptr);
  NSApp->setAppearance(nullptr);
}

TEST(BasicView, RotorItemIsTheAccessibilityLabelWithoutAnElement)
{
  auto view = make<BasicView>(NSRect{});
  EXPECT_EQ(view->rotorItemLabel(), "");
  view->setAccessibilityLabel("Book cover");
  EXPECT_EQ(view->rotorItemLabel(), "Book cover");
  EXPECT_EQ(view->rotorItemElement(), nullptr);
}

} // namespace
