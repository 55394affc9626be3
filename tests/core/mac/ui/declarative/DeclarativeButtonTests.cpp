#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/declarative/MenuItemButton.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "core/mac/ui/declarative/PrimaryButtonStyle.h"
#include "core/mac/ui/declarative/TextButton.h"
#include "core/mac/ui/declarative/ToolbarButtonView.h"
#include "platform/appkit/app/DeclarativeColors.h"
#include "platform/appkit/app/DeclarativeView.h"
#include "platform/appkit/app/NSHostingView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::uint16_t returnKey = 36, spaceKey = 49;

// The pointer's location over the middle of a view, in window coordinates.
NSPoint middleOf(const NSView& view)
{
  const NSRect bounds = view.bounds();
  return view.convertTo(NSPoint{bounds.midX(), bounds.midY()}, nullptr);
}

std::shared_ptr<NSImage> dots() { return NSImage::imageNamed("3-dot_menu"); }

TEST(TextButton, GrowsItsTitleUnderThePointerInsideAFixedFrame)
{
  KitWindow kit;
  int runs = 0;
  auto button = kit.add(make<TextButton>("Skip", 160, 70, paletteBrightText(), [&] { ++runs; }));
  button->setFrameOrigin({40, 100});
  EXPECT_EQ(button->titleLabel()->font()->pointSize(), TextButton::restingFontSize);
  const NSRect resting = button->button()->convertTo(button->button()->bounds(), button.get());

  TestEvents::moveMouse(*kit.window, middleOf(*button));
  EXPECT_TRUE(button->hovered());
  EXPECT_EQ(button->titleLabel()->font()->pointSize(), TextButton::hoveredFontSize);
  EXPECT_EQ(button->frame(), NSMakeRect(40, 100, 160, 70)) << "neighbours do not move";
  const NSRect hovered = button->button()->convertTo(button->button()->bounds(), button.get());
  EXPECT_GT(hovered.width(), resting.width());
  EXPECT_NEAR(hovered.midX(), 80, 0.5) << "the padded title stays centred";

  TestEvents::moveMouse(*kit.window, {5, 5});
  EXPECT_FALSE(button->hovered());
  EXPECT_EQ(button->titleLabel()->font()->pointSize(), TextButton::restingFontSize);

  TestEvents::click(*button->button(), {10, 10});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(button->button()->accessibilityLabel(), "Skip");
}

TEST(TextButton, FadesItsRingInOverHalfASecondOnlyUnderFullKeyboardAccess)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  KitWindow kit;
  int runs = 0;
  auto button = kit.add(make<TextButton>("Skip", 160, 70, paletteBrightText(), [&] { ++runs; }));
  auto ring = button->button()->superview()->layer();
  ASSERT_TRUE(kit.window->makeFirstResponder(button->focusBridge()));
  EXPECT_TRUE(button->isButtonFocused());
  EXPECT_EQ(ring->borderWidth(), 0) << "the ring fades in, it does not jump";
  advanceClock(0.25);
  EXPECT_NEAR(button->focusRingFade(), 0.5, 0.1) << "about half way at the middle of an ease-in-out";
  EXPECT_GT(ring->borderWidth(), 0.9);
  EXPECT_LT(ring->borderWidth(), 2.1);
  advanceClock(0.3);
  EXPECT_EQ(button->focusRingFade(), 1);
  EXPECT_EQ(ring->borderWidth(), 3);
  EXPECT_TRUE(near(*ring->borderColor(), paletteBrandSecondary()->cgColor()));

  TestEvents::pressKey(*kit.window, returnKey);
  TestEvents::pressKey(*kit.window, spaceKey);
  EXPECT_EQ(runs, 2);

  kit.window->makeFirstResponder(nullptr);
  EXPECT_FALSE(button->isButtonFocused());
  advanceClock(0.6);
  EXPECT_EQ(ring->borderWidth(), 0);
  EXPECT_EQ(ring->borderColor()->alpha, 0);

  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  kit.window->makeFirstResponder(button->focusBridge());
  advanceClock(1);
  EXPECT_FALSE(button->isButtonFocused());
  EXPECT_EQ(ring->borderWidth(), 0) << "a button focused without full keyboard access shows no ring";
  TestEvents::pressKey(*kit.window, spaceKey);
  EXPECT_EQ(runs, 3) << "but its keys still work";
}

TEST(BorderedButton, SwapsFillAndTitleUnderThePointerAndKeepsItsBlueOutline)
{
  KitWindow kit;
  int runs = 0;
  auto fill = paletteAllOnes(), text = paletteThemeColor7A();
  auto button = kit.add(make<BorderedButton>("Get started", 181, 40, text, fill, [&] { ++runs; }));
  button->setFrameOrigin({60, 60});
  const auto& layer = *button->button()->layer();
  ASSERT_EQ(layer.sublayers().size(), 2u);
  const auto& outline = *layer.sublayers()[0];
  EXPECT_EQ(layer.cornerRadius(), 20);
  EXPECT_TRUE(near(*layer.backgroundColor(), fill->cgColor()));
  EXPECT_EQ(button->titleLabel()->textColor(), text);
  EXPECT_EQ(outline.borderWidth(), 2);
  EXPECT_EQ(outline.frame(), NSMakeRect(-1, -1, 183, 42)) << "the outline is centred on the shape's edge";
  EXPECT_TRUE(near(*outline.borderColor(), Declarative::blue()->cgColor()));

  TestEvents::moveMouse(*kit.window, middleOf(*button));
  EXPECT_TRUE(near(*layer.backgroundColor(), text->cgColor()));
  EXPECT_EQ(button->titleLabel()->textColor(), fill);
  EXPECT_EQ(outline.borderWidth(), 2);
  TestEvents::moveMouse(*kit.window, {5, 5});
  EXPECT_TRUE(near(*layer.backgroundColor(), fill->cgColor()));
  EXPECT_EQ(button->titleLabel()->textColor(), text);

  TestEvents::click(*button->button(), {170, 5});
  EXPECT_EQ(runs, 1) << "the whole shape takes the click";

  // Focused, the ring lies on the same outline, over the blue one.
  kit.window->makeFirstResponder(button->focusBridge());
  advanceClock(0.6);
  const auto& ring = *layer.sublayers()[1];
  EXPECT_EQ(ring.borderWidth(), 3);
  EXPECT_EQ(ring.frame(), NSMakeRect(-1.5, -1.5, 184, 43));
  EXPECT_EQ(outline.borderWidth(), 2);
  TestEvents::pressKey(*kit.window, returnKey);
  EXPECT_EQ(runs, 2);

  button->setEnabled(false);
  TestEvents::pressKey(*kit.window, returnKey);
  TestEvents::resetClickCounter();
  TestEvents::click(*button->button(), {90, 20});
  EXPECT_EQ(runs, 2) << "disabled, neither keys nor clicks run it";
}

TEST(MouseCircleButton, TintsItsIconOnScreenAndAgainForEachAppearance)
{
  KitWindow kit;
  int runs = 0, focusMes = 0;
  auto button = make<MouseCircleButton>(false, "More options", [&] { ++runs; }, dots(), [&] { ++focusMes; });
  EXPECT_EQ(button->tintedImage()->size(), NSZeroSize) << "empty until it is on screen";
  kit.add(button);
  button->setFrameOrigin({50, 50});
  const auto light = button->tintedImage();
  EXPECT_EQ(light->size(), dots()->size());
  EXPECT_EQ(button->iconView()->image(), light);
  EXPECT_EQ(button->iconView()->frame(), NSMakeRect(3, 3, 18, 18));
  EXPECT_EQ(button->button()->toolTip(), "More options");

  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  EXPECT_NE(button->tintedImage(), light) << "re-tinted at once";
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
  EXPECT_EQ(button->tintedImage(), light) << "the tint cache answers the light icon again";
  NSApp->setAppearance(nullptr);

  // The disc shows and hides without animation.
  TestEvents::moveMouse(*kit.window, middleOf(*button));
  ASSERT_TRUE(button->layer()->backgroundColor());
  EXPECT_TRUE(near(*button->layer()->backgroundColor(), paletteCircleOver()->cgColor()));
  EXPECT_FALSE(button->layer()->hasAnimations());
  TestEvents::moveMouse(*kit.window, {5, 5});
  EXPECT_FALSE(button->layer()->backgroundColor());

  // Focus: focusMe runs; the ring keeps its width and fades its colour.
  const auto& ring = *button->layer()->sublayers().at(0);
  EXPECT_EQ(ring.borderWidth(), 3);
  EXPECT_EQ(ring.borderColor()->alpha, 0);
  kit.window->makeFirstResponder(button->focusBridge());
  EXPECT_EQ(focusMes, 1);
  advanceClock(0.6);
  EXPECT_EQ(ring.borderWidth(), 3);
  EXPECT_EQ(ring.frame(), NSMakeRect(-1.5, -1.5, 27, 27));
  EXPECT_TRUE(near(*ring.borderColor(), paletteBrandSecondary()->cgColor()));
  TestEvents::pressKey(*kit.window, spaceKey);
  TestEvents::click(*button, {12, 12});
  EXPECT_EQ(runs, 2);
}

// A row of bordered buttons as a declarative screen shows them.
class ButtonRow : public DeclarativeView {
public:
  std::shared_ptr<NSView> makeView(HostingContext&) override
  {
    auto row = make<NSView>(NSRect{0, 0, 400, 60});
    for (int i = 0; i < 3; ++i) {
      auto button = make<BorderedButton>("Button " + std::to_string(i), 110, 40, paletteThemeColor7A(),
                                         paletteAllOnes(), [this, i] { pressed.push_back(i); });
      button->setFrameOrigin({10 + i * 130.0, 10});
      row->addSubview(button);
      buttons.push_back(button);
    }
    auto circle = make<MouseCircleButton>(false, "Close", [] {}, dots(), [] {});
    circle->setFrameOrigin({360, 18});
    row->addSubview(circle);
    this->circle = circle;
    return row;
  }
  std::vector<std::shared_ptr<BorderedButton>> buttons;
  std::shared_ptr<MouseCircleButton> circle;
  std::vector<int> pressed;
};

TEST(BorderedButton, TabWalksARowOfHostedButtonsAndTheRingFollows)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  auto window = make<NSWindow>(NSRect{100, 100, 400, 60});
  auto root = std::make_shared<ButtonRow>();
  auto host = make<NSHostingView>(root);
  host->setFrame({0, 0, 400, 60});
  window->contentView()->addSubview(host);
  window->makeKeyAndOrderFront({});
  ASSERT_EQ(root->buttons.size(), 3u);

  window->makeFirstResponder(root->buttons[0]->focusBridge());
  constexpr std::uint16_t tabKey = 48;
  TestEvents::pressKey(*window, tabKey);
  EXPECT_FALSE(root->buttons[0]->isButtonFocused());
  EXPECT_TRUE(root->buttons[1]->isButtonFocused()) << "Tab goes on to the next button's bridge";
  TestEvents::pressKey(*window, returnKey);
  TestEvents::pressKey(*window, tabKey, NSEventModifierFlags::shift);
  TestEvents::pressKey(*window, spaceKey);
  EXPECT_EQ(root->pressed, (std::vector<int>{1, 0}));
  advanceClock(0.6);
  EXPECT_EQ(root->buttons[0]->focusRingFade(), 1);
  EXPECT_EQ(root->buttons[1]->focusRingFade(), 0);

  // The host's colour scheme reaches the circle button's icon.
  const auto light = root->circle->tintedImage();
  host->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  EXPECT_NE(root->circle->tintedImage(), light);
}

TEST(MenuItemButton, IsARowOf25PointsWhiteOnBlueUnderThePointerInEitherAppearance)
{
  KitWindow kit;
  int runs = 0;
  auto row = kit.add(make<MenuItemButton>("Remove from Device", "Remove the download", [&] { ++runs; }));
  row->setFrame(NSRect{0, 200, 260, 40});
  EXPECT_EQ(row->frame(), NSMakeRect(0, 200, 260, 25)) << "25 points whatever it is given";
  EXPECT_EQ(row->button()->frame(), NSMakeRect(16, 0, 228, 25)) << "padding on the leading and trailing edges";
  EXPECT_EQ(row->titleLabel()->frame().minX(), 0) << "the text at the leading edge";
  EXPECT_EQ(row->button()->toolTip(), "Remove the download");

  for (auto appearance : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    NSApp->setAppearance(NSAppearance::named(appearance));
    TestEvents::moveMouse(*kit.window, {250, 210});
    EXPECT_TRUE(row->isHover()) << "the padding is part of the row";
    EXPECT_TRUE(near(row->titleLabel()->textColor()->cgColor(), CGColor{1, 1, 1, 1}));
    EXPECT_TRUE(near(*row->layer()->backgroundColor(), Declarative::blue()->cgColor()));
    TestEvents::moveMouse(*kit.window, {5, 5});
    EXPECT_TRUE(row->titleLabel()->textColor()->isEqual(*NSColor::labelColor())) << "readable on a dark menu too";
    EXPECT_FALSE(row->layer()->backgroundColor());
  }
  NSApp->setAppearance(nullptr);
  TestEvents::click(*row->button(), {100, 12});
  EXPECT_EQ(runs, 1);
}

TEST(ToolbarButtonView, LaysOutIconAndTitleBetweenGapsAndHighlightsUnderThePointer)
{
  KitWindow kit{{600, 200}};
  int runs = 0;
  auto titleOnly = kit.add(make<ToolbarButtonView>("Store", "Visit the store", nullptr, [&] { ++runs; }, 1));
  EXPECT_FALSE(titleOnly->iconView()) << "no empty icon square";
  const NSRect title = titleOnly->titleLabel()->frame();
  EXPECT_EQ(title.minX(), 10 + Declarative::defaultSpacing);
  EXPECT_EQ(titleOnly->frame().width(), title.maxX() + Declarative::defaultSpacing + 10);
  EXPECT_EQ(titleOnly->titleLabel()->maximumNumberOfLines(), 1);

  auto withIcon = kit.add(make<ToolbarButtonView>("Library with a very long name indeed", "Library", dots(),
                                                  [&] { ++runs; }, 1));
  withIcon->setFrameOrigin({100, 100});
  ASSERT_TRUE(withIcon->iconView());
  EXPECT_EQ(withIcon->iconSize(), 22);
  EXPECT_EQ(withIcon->iconView()->frame().size, (NSSize{22, 22}));
  EXPECT_EQ(withIcon->titleLabel()->frame().minX(), 10 + 8 + 22 + 8);
  EXPECT_LT(withIcon->titleLabel()->frame().height(), 2 * withIcon->titleLabel()->font()->pointSize())
      << "one line";

  TestEvents::moveMouse(*kit.window, middleOf(*withIcon));
  EXPECT_TRUE(near(*withIcon->layer()->backgroundColor(), paletteHoverBackgroundColor()->cgColor()));
  TestEvents::moveMouse(*kit.window, {590, 5});
  EXPECT_FALSE(withIcon->layer()->backgroundColor());
  TestEvents::click(*withIcon->button(), {5, 5});
  EXPECT_EQ(runs, 1);

  EnvironmentValues larger;
  larger.textSizeFactor = 1.5;
  auto scaled = make<ToolbarButtonView>("Store", "", dots(), [] {}, 1, larger);
  EXPECT_EQ(scaled->iconSize(), 33) << "the icon square grows with the text size";
}

TEST(PrimaryButtonStyle, PadsTheLabelOnAnOutlinedShapeAndIgnoresPresses)
{
  KitWindow kit;
  int runs = 0;
  auto label = NSTextField::labelWithString("Visit our Store");
  const NSSize text = label->frame().size;
  auto button = kit.add(buttonStyle(PrimaryButtonStyle{paletteAllOnes(), paletteThemeColor4A()}, label,
                                    [&] { ++runs; }));
  auto body = std::dynamic_pointer_cast<PrimaryButtonStyle::PrimaryButton>(button->subviews().at(0));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->frame().size, (NSSize{text.width + 32, text.height + 32}));
  EXPECT_EQ(label->frame().origin, (NSPoint{16, 16}));
  EXPECT_EQ(body->layer()->cornerRadius(), 24);
  const auto& outline = *body->layer()->sublayers().at(0);
  EXPECT_EQ(outline.borderWidth(), 2);
  EXPECT_TRUE(near(*outline.borderColor(), paletteThemeColor4A()->cgColor()));
  EXPECT_TRUE(near(*body->layer()->backgroundColor(), paletteAllOnes()->cgColor()));

  TestEvents::mouseDown(*button, {10, 10});
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(button->alphaValue(), 1) << "held down, it looks the same";
  TestEvents::mouseUp(*button, {10, 10});
  EXPECT_EQ(runs, 1);
}

} // namespace
