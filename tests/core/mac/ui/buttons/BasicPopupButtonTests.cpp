#include "ColorTestSupport.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/MenuScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reader's font choice: a focused pop-up in a key window.
struct FontPopup : ::testing::Test {
  FontPopup()
  {
    button = kit.add(make<BasicPopupButton>(NSRect{20, 20, 180, 28}));
    button->addItems({"Georgia", "Helvetica", "Times"});
    button->setBackgroundColor(paletteDefaultBackground());
    button->setFillColor(paletteBrandPrimary());
    kit.window->makeFirstResponder(button);
  }

  std::size_t menusShown() const { return MenuScripts::records().size(); }

  KitWindow kit;
  std::shared_ptr<BasicPopupButton> button;
};

TEST_F(FontPopup, ReturnOpensTheMenuOnItsReleaseNotItsPress)
{
  TestEvents::keyDown(*kit.window, NSKeyCode::returnKey);
  EXPECT_EQ(menusShown(), 0u) << "the press is swallowed";
  EXPECT_TRUE(kit.content->passed.empty());

  MenuScripts::choose("Times");
  TestEvents::keyUp(*kit.window, NSKeyCode::returnKey);
  ASSERT_EQ(menusShown(), 1u);
  EXPECT_EQ(MenuScripts::lastTitles(), (std::vector<std::string>{"Georgia", "Helvetica", "Times"}));
  EXPECT_EQ(button->titleOfSelectedItem(), std::optional<std::string>("Times"));

  // Space works the same.
  MenuScripts::dismiss();
  advanceClock(0.2);
  TestEvents::pressKey(*kit.window, NSKeyCode::space);
  EXPECT_EQ(menusShown(), 2u);
}

TEST_F(FontPopup, TheReturnThatChoseAnItemDoesNotReopenTheMenuWithinATenthOfASecond)
{
  MenuScripts::choose("Helvetica");
  button->performClick({});
  ASSERT_EQ(menusShown(), 1u);
  EXPECT_TRUE(button->menuIsOpen()) << "cleared only a tenth of a second after closing";

  // The Return key-up of the choice arrives now.
  TestEvents::keyUp(*kit.window, NSKeyCode::returnKey);
  EXPECT_EQ(menusShown(), 1u);
  advanceClock(0.05);
  TestEvents::keyUp(*kit.window, NSKeyCode::space);
  EXPECT_EQ(menusShown(), 1u);

  advanceClock(0.06);
  EXPECT_FALSE(button->menuIsOpen());
  MenuScripts::dismiss();
  TestEvents::pressKey(*kit.window, NSKeyCode::returnKey);
  EXPECT_EQ(menusShown(), 2u);
  EXPECT_EQ(button->titleOfSelectedItem(), std::optional<std::string>("Helvetica")) << "dismissing keeps the choice";
}

TEST_F(FontPopup, EscapeReachesTheInheritedHandlingOnlyWhileTheMenuIsClosed)
{
  TestEvents::pressKey(*kit.window, NSKeyCode::escape);
  EXPECT_EQ(kit.content->passed, std::vector<std::string>{"up 53"}) << "the press is swallowed, the release passed on";

  MenuScripts::dismiss();
  button->performClick({});
  kit.content->passed.clear();
  TestEvents::keyUp(*kit.window, NSKeyCode::escape);
  EXPECT_TRUE(kit.content->passed.empty()) << "ignored while the menu counts as open";

  // Other keys keep the inherited handling: the down arrow opens the menu at once.
  advanceClock(0.2);
  MenuScripts::dismiss();
  TestEvents::keyDown(*kit.window, NSKeyCode::downArrow);
  EXPECT_EQ(menusShown(), 2u);
}

TEST(PopupLayer, SettingTheBackgroundGivesTheButtonALayerAndTheFillColourRedrawsLater)
{
  KitWindow kit;
  auto button = kit.add(make<BasicPopupButton>(NSRect{20, 20, 180, 28}));
  EXPECT_EQ(button->fillColor(), paletteBrandPrimary());
  EXPECT_EQ(button->backgroundColor(), paletteDefaultBackground());
  EXPECT_EQ(button->upArrowImage(), tinted(NSImage::imageNamed("chevron_up_small"), paletteHexFFFFFF()));
  ASSERT_EQ(button->layer(), nullptr);
  button->setBackgroundColor(fromHex("#EDF0F5"));
  ASSERT_NE(button->layer(), nullptr);
  EXPECT_TRUE(near(button->layer()->backgroundColor().value_or(CGColor{}), rgb(0xEDF0F5)));

  FrameCapture::of(*kit.window);
  EXPECT_FALSE(button->needsDisplay());
  button->setFillColor(fromHex("#E65E15"));
  EXPECT_FALSE(button->needsDisplay()) << "queued, not at once";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_TRUE(button->needsDisplay());
}

// A window point (x, y) as a pixel of the capture (rows from the top).
CGColor at(const FrameCapture& picture, CGFloat windowHeight, CGFloat x, CGFloat y)
{
  return picture.pixel(int(x), int(windowHeight - y));
}

bool whiteish(const CGColor& c) { return c.red > 0.85 && c.green > 0.85 && c.blue > 0.85; }

TEST(PopupBadge, TheBadgeSitsAtTheTrailingEndInItsOwnColourEvenWhenDisabled)
{
  struct Case {
    NSUserInterfaceLayoutDirection direction;
    CGFloat width;
    CGFloat badgeX;
  };
  for (const Case c : {Case{NSUserInterfaceLayoutDirection::leftToRight, 180, 154},
                       Case{NSUserInterfaceLayoutDirection::leftToRight, 120, 94},
                       Case{NSUserInterfaceLayoutDirection::rightToLeft, 180, 11},
                       Case{NSUserInterfaceLayoutDirection::rightToLeft, 120, 11}}) {
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(c.direction);
    KitWindow kit{{240, 80}};
    auto button = kit.add(make<BasicPopupButton>(NSRect{20, 20, c.width, 40}));
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::leftToRight);
    button->addItems({"English", "French"});
    button->setFillColor(fromHex("#E65E15"));
    button->setEnabled(false);
    EXPECT_EQ(button->badgeRect(), (NSRect{c.badgeX, 11, 16, 16}));
    const auto picture = FrameCapture::of(*kit.window);
    // Badge from the button's top: y 11 to 27, so window y 60 - 11 - 1 = 48 down to 33.
    EXPECT_TRUE(near(at(picture, 80, 20 + c.badgeX + 8.5, 60 - 12.5), rgb(0xE65E15))) << c.width;
    EXPECT_TRUE(near(at(picture, 80, 20 + c.badgeX + 8.5, 60 - 26.5), rgb(0xE65E15))) << c.width;
    EXPECT_FALSE(near(at(picture, 80, 20 + c.badgeX + 8.5, 60 - 29.5), rgb(0xE65E15))) << c.width;
    // The chevrons are white in the middle of the badge: up one above, down one below.
    bool whiteAbove = false;
    bool whiteBelow = false;
    for (CGFloat x = c.badgeX + 4; x < c.badgeX + 13; ++x) {
      for (CGFloat y = 13; y < 19; ++y)
        whiteAbove = whiteAbove || whiteish(at(picture, 80, 20 + x + 0.5, 60 - y - 0.5));
      for (CGFloat y = 20; y < 25; ++y)
        whiteBelow = whiteBelow || whiteish(at(picture, 80, 20 + x + 0.5, 60 - y - 0.5));
    }
    EXPECT_TRUE(whiteAbove && whiteBelow) << c.width;
  }
}

} // namespace
