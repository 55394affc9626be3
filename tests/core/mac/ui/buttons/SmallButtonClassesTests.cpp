// Tinted, highlighter, dimmable, two-line and radio buttons as their owners use them.
#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BasicRadioButton.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/HighlighterButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/buttons/TwoLineButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::shared_ptr<NSImage> square() { return imageWithPatch({20, 20}, {4, 4, 12, 12}, fromHex("#000000")); }

CGColor centre(const std::shared_ptr<NSImage>& image)
{
  const auto size = image->size();
  return pixelsOf(*image).pixel(int(size.width / 2), int(size.height / 2));
}

// The toolbar's table-of-contents button: one picture, base tinted in the brand colour
// on a badge, alternate tinted grey; the state shows which.
struct TintedButton : ::testing::Test {
  TintedButton() { button = kit.add(make<TintedImageButton>(NSRect{20, 20, 32, 32})); }
  KitWindow kit;
  std::shared_ptr<TintedImageButton> button;
  std::shared_ptr<NSImage> picture = square();
};

TEST_F(TintedButton, TheStateSwitchesBetweenThePreparedPicturesAndAPressStillPublishes)
{
  button->setBaseImage({picture, fromHex("#E65E15"), true});
  button->setAltImage({picture, fromHex("#0000FF")});
  ASSERT_EQ(button->image(), button->handledBaseImage());
  EXPECT_EQ(button->image()->size(), (NSSize{32, 32})) << "the badge takes the button's size";
  EXPECT_TRUE(near(centre(button->image()), rgb(0xE65E15)));
  EXPECT_TRUE(near(pixelsOf(*button->image()).pixel(5, 16), paletteCircleOver()->cgColor())) << "the badge";

  int presses = 0;
  button->pressed().subscribe([&] {
    ++presses;
    button->setUsingBaseImage(!button->usingBaseImage());
  });
  TestEvents::click(*button, {16, 16});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(button->image(), button->handledAltImage());
  EXPECT_TRUE(near(centre(button->image()), rgb(0x0000FF)));
  EXPECT_EQ(button->image()->size(), (NSSize{20, 20})) << "the alternate has no badge";

  // A record without a picture keeps the previous alternate.
  button->setAltImage({});
  button->setUsingBaseImage(true);
  button->setUsingBaseImage(false);
  EXPECT_TRUE(near(centre(button->image()), rgb(0x0000FF)));
}

TEST_F(TintedButton, SidesWithoutAPreparedPictureShowNoneAndABadgeTakesTheFrameSizeAtTheTime)
{
  button->setUsingBaseImage(false);
  EXPECT_EQ(button->image(), nullptr);
  button->setBaseImage({picture, nullptr, std::nullopt});
  EXPECT_EQ(button->image(), nullptr) << "the base image is prepared but not shown";
  EXPECT_EQ(button->handledBaseImage(), picture) << "without a tint: the picture itself";
  button->setUsingBaseImage(true);
  EXPECT_EQ(button->image(), picture);

  auto unsized = make<TintedImageButton>(NSRect{});
  unsized->setBaseImage({picture, fromHex("#E65E15"), true});
  EXPECT_EQ(unsized->handledBaseImage()->size(), (NSSize{0, 0}));
  unsized->setFrameSize({40, 40});
  EXPECT_EQ(unsized->handledBaseImage()->size(), (NSSize{0, 0})) << "not re-prepared by a resize";
  unsized->setBaseImage(unsized->baseImage());
  EXPECT_EQ(unsized->handledBaseImage()->size(), (NSSize{40, 40}));
}

TEST_F(TintedButton, AnAppearanceChangeReTintsWithTheColourOfTheNewAppearance)
{
  // A catalogue colour with a dark variant (#007FAD light, #0093C4 dark).
  button->setBaseImage({picture, paletteThemeColor6A(), false});
  button->setAltImage({picture, nullptr});
  EXPECT_TRUE(near(centre(button->image()), rgb(0x007FAD)));
  const auto alternate = button->handledAltImage();

  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(near(centre(button->image()), rgb(0x0093C4))) << "re-tinted for dark";
  EXPECT_EQ(button->handledAltImage(), alternate) << "an alternate without a tint is not re-prepared";

  NSApp->setAppearance(nullptr);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(near(centre(button->image()), rgb(0x007FAD)));

  // The application makes each new look current in a task of its own, so the last look
  // may still be current when the button re-tints: Dark, then Light, as View > Appearance.
  NSAppearance::setCurrent(NSAppearance::named(NSAppearance::Name::aqua));
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(near(centre(button->image()), rgb(0x0093C4))) << "dark, while light is still current";
  NSAppearance::setCurrent(NSAppearance::named(NSAppearance::Name::darkAqua));
  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(near(centre(button->image()), rgb(0x007FAD))) << "light again, while dark is still current";
  NSAppearance::setCurrent(nullptr);
  NSApp->setAppearance(nullptr);
}

TEST(HighlighterButtons, ABoxedHighlighterIsReadBackInTheHandler)
{
  KitWindow kit;
  auto button = kit.add(make<HighlighterButton>(NSRect{10, 10, 24, 24}));
  EXPECT_EQ(button->highlighter(), nullptr);
  auto yellow = std::make_shared<JQHighlighter>(JQHighlighter::Fields{"guid-1", "Yellow"}, std::weak_ptr<HighlighterStore>{});
  button->setHighlighter(yellow);
  std::vector<std::string> chosen;
  button->pressed().subscribe([&] {
    if (auto highlighter = button->highlighter())
      chosen.push_back(highlighter->getLabel());
  });
  ASSERT_TRUE(kit.window->makeFirstResponder(button));
  TestEvents::pressKey(*kit.window, NSKeyCode::returnKey);
  EXPECT_EQ(chosen, std::vector<std::string>{"Yellow"});
}

// Renders one view alone in a window and answers its pixels (row 0 at the top).
FrameCapture render(KitWindow& kit)
{
  kit.content->setWantsLayer(true);
  kit.content->layer()->setBackgroundColor(fromHex("#808080")->cgColor());
  return FrameCapture::of(*kit.window);
}

bool hasInk(const FrameCapture& picture, NSRect windowRect, const CGColor& color, CGFloat windowHeight)
{
  for (int y = int(windowRect.minY()); y < int(windowRect.maxY()); ++y)
    for (int x = int(windowRect.minX()); x < int(windowRect.maxX()); ++x) {
      const auto p = picture.pixel(x, int(windowHeight) - 1 - y);
      if (std::abs(p.red - color.red) < 0.1 && std::abs(p.green - color.green) < 0.1 &&
          std::abs(p.blue - color.blue) < 0.1)
        return true;
    }
  return false;
}

TEST(DimmableButtons, TheTitleIsDrawnInTheEnabledOrDisabledColourAndNothingElse)
{
  KitWindow kit{{200, 60}};
  auto button = kit.add(make<DimmableButton>(NSRect{10, 10, 120, 30}));
  button->setup("Expand", fromHex("#FF0000"), systemFont18(), fromHex("#0000FF"));
  EXPECT_EQ(button->toolTip(), std::optional<std::string>("Expand"));
  EXPECT_EQ(button->font(), systemFont18());
  auto picture = render(kit);
  EXPECT_TRUE(hasInk(picture, {10, 10, 120, 30}, rgb(0xFF0000), 60));
  EXPECT_FALSE(hasInk(picture, {10, 10, 120, 30}, rgb(0x0000FF), 60));
  EXPECT_FALSE(hasInk(picture, {10, 10, 120, 30}, paletteDefaultBackground()->cgColor(), 60))
      << "no background of the base button";

  button->setEnabled(false);
  picture = render(kit);
  EXPECT_FALSE(hasInk(picture, {10, 10, 120, 30}, rgb(0xFF0000), 60));
  EXPECT_TRUE(hasInk(picture, {10, 10, 120, 30}, rgb(0x0000FF), 60));

  // Defaults: white on, dark text off; no title draws nothing.
  auto plain = make<DimmableButton>(NSRect{});
  EXPECT_EQ(plain->enabledTextColor(), paletteAllOnes());
  EXPECT_EQ(plain->disabledTextColor(), paletteBrightText());
  button->setup("", fromHex("#FF0000"), systemFont18(), fromHex("#0000FF"));
  button->setEnabled(true);
  EXPECT_FALSE(hasInk(render(kit), {10, 10, 120, 30}, rgb(0xFF0000), 60));
}

TEST(TwoLineButtons, TheHeightConstraintFollowsTheTitleOneLine32TwoLines48)
{
  KitWindow kit;
  auto button = kit.add(make<TwoLineButton>(NSRect{10, 10, 150, 40}));
  auto constraint = std::make_shared<NSLayoutConstraint>(button, NSLayoutAttribute::height, NSLayoutRelation::equal,
                                                         nullptr, NSLayoutAttribute::notAnAttribute, 1, 40);
  button->setAttributedTitle(NSAttributedString("My Library", {{NSAttributedString::Key::font, systemFont14()}}));
  button->setHeightConstraint(constraint);
  EXPECT_EQ(constraint->constant(), 32);

  const NSAttributedString longTitle("Favorites and everything else on my shelf",
                                     {{NSAttributedString::Key::font, systemFont14()}});
  ASSERT_GT(height(longTitle, 150 - 30, 2), 32) << "wraps at the inset width";
  button->setAttributedTitle(longTitle);
  EXPECT_EQ(constraint->constant(), 48);

  // Wider, it fits one line again.
  button->setFrameSize({600, 40});
  EXPECT_EQ(constraint->constant(), 32);

  // Without a constraint it still draws, centred on its height.
  auto loose = kit.add(make<TwoLineButton>(NSRect{10, 100, 150, 60}));
  loose->setTitle("Loose");
  EXPECT_EQ(loose->constraint(), nullptr);
  FrameCapture::of(*kit.window);
}

TEST(RadioButtons, TheCircleShowsTheStateAtTheLeadingOrTrailingEnd)
{
  KitWindow kit{{300, 60}};
  auto on = kit.add(make<BasicRadioButton>(NSRect{10, 10, 120, 18}));
  on->setTitle("Serif");
  on->setState(NSControlStateValue::on);
  auto off = kit.add(make<BasicRadioButton>(NSRect{150, 10, 120, 18}));
  off->setTitle("Sans");
  off->setAllowsMixedState(true);
  off->setState(NSControlStateValue::mixed);
  const auto picture = render(kit);
  const auto brand = paletteBrandPrimary()->cgColor();
  // Circle (x0, 2, 14, 14) in the button: its rim at x0 + 1.5, its centre at x0 + 7.
  EXPECT_TRUE(near(picture.pixel(10 + 2, 60 - 1 - (10 + 9)), brand)) << "on: the brand disc";
  EXPECT_TRUE(near(picture.pixel(10 + 7, 60 - 1 - (10 + 9)), rgb(0xFFFFFF))) << "on: the white dot";
  EXPECT_TRUE(near(picture.pixel(150 + 4, 60 - 1 - (10 + 9)), rgb(0xFFFFFF))) << "mixed draws the off look";
  EXPECT_TRUE(hasInk(picture, {150 + 20, 10, 100, 18}, paletteBrightText()->cgColor(), 60)) << "the title";

  // Disabled text is lighter; the circle stays.
  off->setEnabled(false);
  const auto disabled = render(kit);
  EXPECT_TRUE(hasInk(disabled, {150 + 20, 10, 100, 18}, paletteLightText()->cgColor(), 60));
  EXPECT_FALSE(hasInk(disabled, {150 + 20, 10, 100, 18}, paletteBrightText()->cgColor(), 60));

  // A click selects it; the group's owner turns the others off.
  std::vector<std::shared_ptr<BasicRadioButton>> group{on, off};
  off->setEnabled(true);
  for (auto& button : group)
    button->pressed().subscribe([&group, button] {
      for (auto& other : group)
        other->setIsOn(other == button);
    });
  TestEvents::click(*off, {5, 9});
  advanceClock(NSEvent::doubleClickInterval() + 0.01);
  EXPECT_EQ(off->state(), NSControlStateValue::on);
  EXPECT_EQ(on->state(), NSControlStateValue::off);
  const auto after = render(kit);
  EXPECT_TRUE(near(after.pixel(150 + 2, 60 - 1 - (10 + 9)), brand));
  EXPECT_TRUE(near(after.pixel(10 + 4, 60 - 1 - (10 + 9)), rgb(0xFFFFFF)));
}

TEST(RadioButtons, InATallButtonTheCircleStaysTwoPointsFromTheTop)
{
  KitWindow kit{{200, 60}};
  auto button = kit.add(make<BasicRadioButton>(NSRect{10, 10, 120, 40}));
  button->setIsOn(true);
  const auto picture = render(kit);
  const auto brand = paletteBrandPrimary()->cgColor();
  // The button's top is at 60 - 10 - 40 = 10 pixels from the window's top.
  EXPECT_TRUE(near(picture.pixel(10 + 2, 10 + 9), brand)) << "the disc at y 2 to 16 from the top";
  EXPECT_FALSE(near(picture.pixel(10 + 2, 10 + 40 - 9), brand)) << "nothing at the bottom";
}

TEST(RadioButtons, RightToLeftPutsTheCircleAtTheTrailingEndAndTheTextBeforeIt)
{
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  KitWindow kit{{300, 60}};
  auto button = kit.add(make<BasicRadioButton>(NSRect{10, 10, 200, 18}));
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::leftToRight);
  ASSERT_TRUE(button->isRTOL());
  button->setTitle("Serif");
  button->setIsOn(true);
  const auto picture = render(kit);
  // x0 = 200 - 15 = 185 in the button.
  EXPECT_TRUE(near(picture.pixel(10 + 185 + 2, 60 - 1 - (10 + 9)), paletteBrandPrimary()->cgColor()));
  EXPECT_FALSE(hasInk(picture, {10, 10, 20, 18}, paletteBrandPrimary()->cgColor(), 60)) << "nothing at the left";
  EXPECT_TRUE(hasInk(picture, {10, 10, 174, 18}, paletteBrightText()->cgColor(), 60)) << "the title before it";
}

} // namespace
