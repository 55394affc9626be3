#include "ui/CommonScenes.h"
#include "ColorTestSupport.h"
#include "ui/GalleryCapture.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/popups/InfoViewController.h"
#include "core/mac/ui/popups/NoArrowTooltipViewController.h"
#include "core/mac/ui/popups/Popovers.h"
#include "core/mac/ui/views/ArrowView.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Content : public NSViewController, public PopupsViewController {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 200, 100})); }
  void setPopupsDelegate(const std::shared_ptr<PopupsProtocol>& delegate) override { presenter = delegate; }
  std::weak_ptr<PopupsProtocol> presenter;
};

struct WillClose : PopupsWillCloseProtocol {
  void popupWillClose() override { ++calls; }
  int calls = 0;
};

struct Scene {
  Scene()
  {
    source = kit.add(make<NSButton>(NSRect{150, 100, 40, 40}));
    elsewhere = kit.add(make<NSView>(NSRect{0, 0, 50, 50}));
  }
  KitWindow kit;
  std::shared_ptr<NSButton> source;
  std::shared_ptr<NSView> elsewhere;
};

TEST(Popovers, TransientOnesCloseOnAClickOutsideAndOnEscapeApplicationDefinedOnesStay)
{
  enum class Action { clickOutside, escape };
  struct Case {
    PopoversStyle style;
    Action action;
    bool closes;
  };
  const Case cases[] = {
      {PopoversStyle::transient, Action::clickOutside, true},
      {PopoversStyle::transient, Action::escape, true},
      {PopoversStyle::appDefined, Action::clickOutside, false},
      {PopoversStyle::appDefined, Action::escape, false},
  };
  auto plain = NSImage::imageNamed("chevron_left_small");
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.style) * 10 + int(c.action));
    Scene scene;
    auto content = make<Content>();
    auto presenter = make<Popovers>(c.style, content, "Details", scene.source, NSRectEdge::maxY, scene.source, plain,
                                    NSColor::systemRed());
    auto willClose = std::make_shared<WillClose>();
    presenter->willCloseDelegate = willClose;
    presenter->show();
    presenter->tintSourceButton();
    EXPECT_EQ(content->presenter.lock(), presenter);
    ASSERT_TRUE(presenter->popover()->isShown());
    EXPECT_EQ(scene.source->image(), tinted(plain, NSColor::systemRed()));
    if (c.action == Action::clickOutside)
      TestEvents::click(*scene.elsewhere, {10, 10});
    else
      TestEvents::pressKey(*content->view()->window(), NSKeyCode::escape);
    advanceClock(1);
    EXPECT_EQ(!presenter->popover()->isShown(), c.closes);
    EXPECT_EQ(willClose->calls, c.closes ? 1 : 0);
    EXPECT_EQ(scene.source->image() == tinted(plain, paletteUnselectedButton()), c.closes);
    content->presenter.lock()->dismissPopup();
    EXPECT_FALSE(presenter->popover()->isShown()) << "the content closes its own popover";
    EXPECT_EQ(scene.source->image(), tinted(plain, paletteUnselectedButton()));
  }
}

TEST(Popovers, OpensOnTheLeftByDefaultAnnouncedAndWithFrameAndArrowInTheColourBehindTheContent)
{
  Scene scene;
  AnnouncementLog::clear();
  auto content = make<Content>();
  auto presenter = make<Popovers>(PopoversStyle::appDefined, content, "Details", scene.source);
  EXPECT_EQ(presenter->preferredEdge(), NSRectEdge::minX);
  presenter->close(); // never shown: nothing happens
  presenter->show();
  advanceClock(1);
  auto window = content->view()->window();
  ASSERT_TRUE(window);
  const NSRect source = scene.kit.window->convertToScreen(scene.source->convertTo(scene.source->bounds(), nullptr));
  EXPECT_EQ(window->frame().maxX(), source.minX());
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Details popup opened"});

  const auto capture = FrameCapture::of(*presenter->popover());
  const auto white = paletteAllOnes()->cgColor();
  // The arrow, right of the bubble, pointing at the source.
  EXPECT_TRUE(near(capture.pixel(capture.width() - 3, capture.height() / 2), white));
  EXPECT_TRUE(near(capture.pixel(20, 20), white));
  EXPECT_FALSE(near(NSColor::windowBackgroundColor()->cgColor(), white)) << "the test would tell nothing";
}

TEST(Popovers, ASourceViewInNoWindowShowsAndAnnouncesNothing)
{
  AnnouncementLog::clear();
  auto content = make<Content>();
  auto loose = make<NSView>(NSRect{0, 0, 40, 40});
  for (const auto& source : {loose, std::shared_ptr<NSView>()}) {
    auto presenter = make<Popovers>(PopoversStyle::transient, content, "Details", source);
    presenter->show();
    EXPECT_FALSE(presenter->popover()->isShown());
  }
  EXPECT_TRUE(AnnouncementLog::announcements().empty());
}

TEST(InfoPopup, TheTextWrapsWithinTwoHundredPointsAndMovesLeftWithoutAPicture)
{
  registerUIKitScenes();
  auto info = loaded<InfoViewController>("Navbar");
  info->setPopupStyle(false);
  EXPECT_EQ(info->mainView()->cornerRadius(), 4);
  const std::string longText(400, 'x');
  const NSAttributedString text(longText + " " + longText, {{NSAttributedString::Key::font, NSFont::systemFont(13)}});
  info->setText(text, NSImage::imageNamed("missing_image"));
  EXPECT_EQ(info->labelWidthConstraint()->constant(), 200);
  EXPECT_GT(info->labelHeightConstraint()->constant(), 3 * 17) << "several lines";
  EXPECT_EQ(info->labelLeadingConstraint()->constant(), 54);
  EXPECT_FALSE(info->imageView()->isHidden());

  const NSAttributedString shortText("Short", {{NSAttributedString::Key::font, NSFont::systemFont(13)}});
  info->setText(shortText, nullptr);
  EXPECT_EQ(info->labelLeadingConstraint()->constant(), 10) << "44 points to the left";
  EXPECT_TRUE(info->imageView()->isHidden());
  EXPECT_LT(info->labelHeightConstraint()->constant(), 20);
}

TEST(InfoPopup, InAPopoverTheFrameAndArrowTakeThePanelColour)
{
  registerUIKitScenes();
  useAppearance(NSAppearance::Name::darkAqua);
  Scene scene;
  auto info = loaded<InfoViewController>("Navbar");
  info->setPopupStyle(true);
  info->setText(NSAttributedString("Pages follow the print book."), nullptr);
  auto presenter = make<Popovers>(PopoversStyle::transient, info, "", scene.source, NSRectEdge::maxY);
  presenter->show();
  advanceClock(1);
  const auto capture = FrameCapture::of(*presenter->popover());
  const auto panel = paletteDarkItemBorder()->cgColor();
  EXPECT_TRUE(near(capture.pixel(capture.width() / 2, capture.height() - 3), panel)) << "the arrow, pointing down";
  EXPECT_FALSE(near(paletteAllOnes()->cgColor(), panel)) << "the test would tell nothing";
}

struct TooltipScene {
  explicit TooltipScene(NSRect sourceFrame)
  {
    registerUIKitScenes();
    NSPlatformSettings::shared().setScreens({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 1}});
    owner = make<NSWindow>(NSRect{0, 0, 1000, 780});
    owner->makeKeyAndOrderFront({});
    source = make<NSButton>(sourceFrame);
    owner->contentView()->addSubview(source);
    tooltip = loaded<NoArrowTooltipViewController>();
  }
  std::shared_ptr<NSWindow> owner;
  std::shared_ptr<NSButton> source;
  std::shared_ptr<NoArrowTooltipViewController> tooltip;
};

TEST(NoArrowTooltip, SitsFivePointsAboveItsSourceCentredAndOnScreen)
{
  struct Case {
    const char* where;
    NSRect source;
    bool centred;
  };
  const Case cases[] = {
      {"middle", {400, 300, 40, 20}, true},
      {"right edge", {970, 300, 30, 20}, false},
      {"top", {400, 770, 40, 10}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TooltipScene scene(c.source);
    scene.tooltip->showTooltip("A nudge shows up at the bottom of your screen whenever a question appears.",
                               scene.source);
    auto window = scene.tooltip->windowController()->window();
    ASSERT_TRUE(window->isVisible());
    const NSRect frame = window->frame();
    const NSRect source = scene.owner->convertToScreen(scene.source->frame());
    if (c.centred) {
      EXPECT_EQ(frame.midX(), source.midX());
      EXPECT_EQ(frame.minY(), source.maxY() + 5);
    }
    EXPECT_LE(frame.maxX(), 1000);
    EXPECT_LE(frame.maxY(), 800);
    EXPECT_EQ(window->parent(), scene.owner);
  }
}

TEST(NoArrowTooltip, TwoShowingsLeaveOneAndAnotherKeyWindowClosesIt)
{
  TooltipScene scene({400, 300, 40, 20});
  AnnouncementLog::clear();
  scene.tooltip->showTooltip("First", scene.source);
  scene.tooltip->showTooltip("Second", scene.source);
  auto window = scene.tooltip->windowController()->window();
  EXPECT_EQ(scene.owner->childWindows().size(), 1u);
  EXPECT_EQ(scene.tooltip->descriptionTextField()->stringValue(), "Second");
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Show Tooltip window opened", "First", "Show Tooltip window opened", "Second"}));
  ASSERT_TRUE(window->isKeyWindow());
  scene.owner->makeKeyAndOrderFront({});
  VirtualScheduler::current().runUntilIdle();
  EXPECT_FALSE(window->isVisible());

  scene.tooltip->showTooltip("Third", scene.source);
  TestEvents::pressKey(*window, NSKeyCode::escape);
  EXPECT_FALSE(window->isVisible());

  auto loose = make<NSButton>(NSRect{0, 0, 10, 10});
  AnnouncementLog::clear();
  scene.tooltip->showTooltip("Nowhere", loose);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Nowhere"}) << "still said";
}

} // namespace
