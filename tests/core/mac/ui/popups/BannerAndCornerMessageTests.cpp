#include "ui/CommonScenes.h"
#include "ui/KitWindow.h"

#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/declarative/BorderedButton.h"
#include "core/mac/ui/popups/BannerView.h"
#include "core/mac/ui/popups/BannerViewController.h"
#include "core/mac/ui/popups/CornerMessageViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BackgroundImageView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindowController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A promotion picture, wider than tall.
std::shared_ptr<NSImage> picture()
{
  auto image = std::make_shared<NSImage>(NSSize{1600, 560});
  image->lockFocus();
  NSColor::colorWithRed(0, 0, 1, 1)->setFill();
  NSRectFill({0, 0, 1600, 560});
  image->unlockFocus();
  return image;
}

// A click in the middle of the view, reported once the double-click interval is over.
void clickMiddle(NSView& view)
{
  const NSRect bounds = view.bounds();
  TestEvents::click(view, {bounds.midX(), bounds.midY()});
  advanceClock(1);
}

TEST(Banner, EveryPartReportsOnePressPerClickAlsoAfterASecondConfigure)
{
  registerUIKitScenes();
  KitWindow kit({800, 300});
  auto banner = loaded<BannerViewController>("Home");
  kit.add(banner->view());
  int presses = 0;
  auto subscription = banner->pressed().sink([&] { ++presses; });
  struct Case {
    const char* part;
    std::optional<std::string> description;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"button", "Thousands of titles", [&] { banner->storeButton()->performClick({}); }},
      {"picture", "Thousands of titles", [&] { TestEvents::click(*banner->innerView(), {700, 20}); advanceClock(1); }},
      {"heading", "Thousands of titles", [&] { clickMiddle(*banner->headerLabel()); }},
      {"description", "", [&] { clickMiddle(*banner->descriptionLabel()); }},
      {"heading alone", std::nullopt, [&] { clickMiddle(*banner->justHeaderLabel()); }},
      {"banner", std::nullopt, [&] { TestEvents::click(*banner->theView(), {5, 295}); advanceClock(1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    for (int configuration = 0; configuration < 2; ++configuration) {
      banner->configure("Visit the store", c.description, picture(), "Shop", "Opens the store");
      kit.window->layoutIfNeeded();
      presses = 0;
      c.press();
      EXPECT_EQ(presses, 1);
    }
  }
}

TEST(Banner, ChoosesItsLabelsByWhetherThereIsADescriptionAndFitsThePictureHeight)
{
  registerUIKitScenes();
  auto banner = loaded<BannerViewController>("Home");
  banner->view()->setFrameSize({800, 300});
  banner->viewWillLayout();
  EXPECT_EQ(banner->innerViewHeightConstraint()->constant(), 300) << "no picture: unchanged";
  EXPECT_FALSE(banner->backgroundTintView()->isAccessibilityElement());

  banner->configure("Explore", std::string(), picture(), "Explore", "Opens Explore");
  EXPECT_FALSE(banner->headerLabel()->isHidden()) << "an empty description still has its label";
  EXPECT_FALSE(banner->descriptionLabel()->isHidden());
  EXPECT_TRUE(banner->justHeaderLabel()->isHidden());
  EXPECT_EQ(banner->storeButton()->toolTip(), "Opens Explore");
  EXPECT_EQ(banner->innerViewHeightConstraint()->constant(),
            banner->innerView()->imageDrawingRect(*picture()).height);

  banner->configure("Explore", std::nullopt, picture(), "Explore", "Opens Explore");
  EXPECT_TRUE(banner->headerLabel()->isHidden());
  EXPECT_TRUE(banner->descriptionLabel()->isHidden());
  EXPECT_FALSE(banner->justHeaderLabel()->isHidden());
  EXPECT_EQ(banner->justHeaderLabel()->stringValue(), "Explore");
}

TEST(BannerView, LaysItsStackOutWithinBothPaddingsAndRunsItsActionPerPress)
{
  int actions = 0;
  for (bool withDescription : {true, false}) {
    auto banner = make<BannerView>("Read anywhere",
                                   withDescription ? std::optional<std::string>("Your books, on every device")
                                                   : std::nullopt,
                                   picture(), "Get started", [&] { ++actions; });
    banner->setFrameSize({900, banner->intrinsicContentSize().height});
    EXPECT_EQ(banner->frame().size.height, 300 + 2 * 20 + 2 * 33);
    EXPECT_EQ(banner->picture()->frame(), (NSRect{33, 33, 900 - 66, 340}));
    EXPECT_FALSE(banner->picture()->isAccessibilityElement());
    EXPECT_EQ(banner->button()->frame(), (NSRect{53, 53, 181, 40}));
    EXPECT_EQ(banner->headerText()->frame().size.width, 900 - 106);
    EXPECT_EQ(bool(banner->descriptionText()), withDescription);
    const CGFloat headerBottom = banner->headerText()->frame().minY();
    EXPECT_GT(headerBottom, withDescription ? banner->descriptionText()->frame().maxY() : 93.0);
    EXPECT_LE(banner->headerText()->frame().maxY(), 53 + 300);
  }
  KitWindow kit({900, 406});
  auto banner = kit.add(make<BannerView>("Read", std::nullopt, picture(), "Go", [&] { ++actions; }));
  actions = 0;
  TestEvents::click(*banner->button(), {90, 20});
  EXPECT_EQ(actions, 1);
}

// The notice is placed by the application's first window: the scene's own.
struct CornerScene {
  CornerScene()
  {
    registerUIKitScenes();
    NSPlatformSettings::shared().setScreens({{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1}});
    for (const auto& open : NSApp->windows())
      open->close();
    window = make<NSWindow>(NSRect{100, 100, 800, 600});
    window->makeKeyAndOrderFront({});
    corner = loaded<CornerMessageViewController>();
  }
  ~CornerScene() { window->close(); }
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<CornerMessageViewController> corner;
};

TEST(CornerMessage, SitsNearTheTopTrailingCornerAndShowsOneNoticeAtATime)
{
  for (auto direction : {NSUserInterfaceLayoutDirection::leftToRight, NSUserInterfaceLayoutDirection::rightToLeft}) {
    NSPlatformSettings::shared().setUserInterfaceLayoutDirection(direction);
    CornerScene scene;
    scene.corner->show("Bookmarked", "This page is bookmarked already.");
    auto first = scene.corner->currentPopup()->windowController()->window();
    scene.corner->show("Bookmarked", "Second notice");
    auto popup = scene.corner->currentPopup()->windowController()->window();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(scene.corner->descriptionTextField()->stringValue(), "Second notice");
    const NSSize size = scene.corner->view()->frame().size;
    const CGFloat x = direction == NSUserInterfaceLayoutDirection::rightToLeft ? 100 + 20 : 100 + 800 - size.width - 20;
    EXPECT_EQ(popup->frame().origin, (NSPoint{x, 100 + 600 - size.height - 16}));
    scene.corner->currentPopup()->close();
  }
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(std::nullopt);
}

TEST(CornerMessage, TheCloseButtonShowsOnlyUnderTheMouseAndClosesTheNotice)
{
  CornerScene scene;
  scene.corner->show("Bookmarked", "This page is bookmarked already.");
  auto popup = scene.corner->currentPopup()->windowController()->window();
  auto close = scene.corner->closeButton();
  EXPECT_TRUE(close->isHidden());
  TestEvents::moveMouse(*scene.corner->theView(), {60, 40});
  EXPECT_FALSE(close->isHidden());
  TestEvents::moveMouse(*popup, {-50, -50});
  EXPECT_TRUE(close->isHidden());
  TestEvents::moveMouse(*scene.corner->theView(), {60, 40});
  close->performClick({});
  EXPECT_FALSE(popup->isVisible());
}

TEST(CornerMessage, WithoutAWindowThePopupIsMadeButNotShown)
{
  registerUIKitScenes();
  for (const auto& window : NSApp->windows())
    window->close();
  auto corner = loaded<CornerMessageViewController>();
  corner->show("Bookmarked", "Nowhere to show it");
  ASSERT_TRUE(corner->currentPopup());
  EXPECT_FALSE(corner->currentPopup()->windowController());
}

} // namespace
