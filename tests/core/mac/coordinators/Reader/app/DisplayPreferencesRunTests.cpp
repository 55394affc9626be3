// The "Reader Preferences" popup in runs of the whole application over the demo
// library, as a reader uses it: opened on Display, colours, margins, line height, font,
// double page and text size applied to the book and shown again at the next opening.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/controllers/Reader/Book/BookContainerViewController.h"
#include "core/mac/controllers/Reader/ContentControlsViewController.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudSlider.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/BasicPopupButton.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool on(const std::shared_ptr<BasicButton>& button) { return button->state() == NSControlStateValue::on; }

constexpr std::uint16_t tabKey = 48;
constexpr std::uint16_t spaceKey = 49;

struct Display : OpenReader {
  std::shared_ptr<PreferencesCoordinator> preferences() const { return coordinator->preferencesCoordinator; }

  // Opens the popup on Display; `inside` runs while it is up, then the popup closes.
  void show(const std::function<void(NSWindow&, ContentControlsViewController&)>& inside)
  {
    ModalScripts::push([this, inside](NSWindow& window) {
      const auto panel = preferences()->contentControlsVC();
      inside(window, *panel);
      window.performClose({});
    });
    preferences()->showReaderPreferences(ReaderPreferencesTab::display);
    ApplicationRun::advance(0.1);
  }
  JQBookContentControls& controls() const { return *viewer->contentControls(); }
  // The colour around the page, as 0xRRGGBB.
  unsigned containerColour() const
  {
    const auto colour = coordinator->bookPanelsCoordinator->bookContainerVC()->theView()->backgroundColor();
    if (!colour)
      return 0x1000000;
    const auto c = colour->cgColor();
    const auto byte = [](double v) { return unsigned(std::lround(v * 255)); };
    return byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
  }
};

TEST(DisplayPreferencesRun, TheDisplayTabOpensFilledAndEveryChoiceReachesTheBookAndStays)
{
  Display app;
  ASSERT_TRUE(app.viewer->contentControls()) << "the demo edition enables content controls";
  std::string title;
  app.show([&](NSWindow& window, ContentControlsViewController& panel) {
    title = window.accessibilityTitle().value_or("");
    const auto container = app.preferences()->readerPreferencesVC();
    ASSERT_TRUE(container);
    ASSERT_EQ(container->tabs().size(), 2u);
    EXPECT_TRUE(on(container->tabs()[0]->button())) << "on Display";
    EXPECT_EQ(panel.textSizeSlider()->doubleValue(), 4);
    EXPECT_EQ(panel.textSizeTooltip(panel.textSizeSlider()->doubleValue()), "1.0x");
    EXPECT_TRUE(on(panel.useDisplayModeButton()));

    panel.modeSepiaButton()->firePressed();
    panel.marginButton2()->firePressed();
    panel.lineHeightButton1()->firePressed();
    panel.fontPopUp()->selectItem(2);
    panel.fontPopupEvent(std::any());
    panel.textSizeLargerButton()->firePressed();
    panel.doublePageButton()->firePressed();
  });
  EXPECT_EQ(title, "Reader Preferences");
  ApplicationRun::advance(0.1);
  EXPECT_EQ(app.controls().getMode(), 2);
  EXPECT_EQ(app.controls().getPageMargin(), 2.5);
  EXPECT_EQ(app.controls().getLineHeight(), 1.0);
  EXPECT_EQ(app.controls().getFont(), 2);
  EXPECT_TRUE(app.controls().isViewPaginated());
  EXPECT_EQ(app.viewer->textSize(), 5);
  EXPECT_FALSE(app.coordinator->bookState->getBool("followDisplayForBackgroundColor", true));

  // Opened again, the popup shows what was chosen.
  app.show([&](NSWindow&, ContentControlsViewController& panel) {
    EXPECT_TRUE(on(panel.modeSepiaButton()));
    EXPECT_FALSE(on(panel.useDisplayModeButton()));
    EXPECT_TRUE(on(panel.marginButton2()));
    EXPECT_TRUE(on(panel.lineHeightButton1()));
    EXPECT_EQ(panel.fontPopUp()->titleOfSelectedItem(), "Old Style");
    EXPECT_TRUE(on(panel.doublePageButton()));
    EXPECT_EQ(panel.textSizeSlider()->doubleValue(), 5);
    EXPECT_EQ(panel.textSizeTooltip(5), "1.2x");
  });
}

TEST(DisplayPreferencesRun, DarkAndTheSwitchFollowTheAppearanceLightAndDark)
{
  Display app;
  app.show([&](NSWindow&, ContentControlsViewController& panel) { panel.modeNightButton()->firePressed(); });
  EXPECT_EQ(app.controls().getMode(), 1);

  app.show([&](NSWindow&, ContentControlsViewController& panel) { panel.useDisplayModeButton()->firePressed(); });
  EXPECT_TRUE(app.coordinator->bookState->getBool("followDisplayForBackgroundColor", false));
  EXPECT_EQ(app.controls().getMode(), 0) << "the light appearance";
  EXPECT_EQ(app.containerColour(), 0xFFFFFFu);

  NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::darkAqua));
  ApplicationRun::advance(0.1);
  EXPECT_EQ(app.controls().getMode(), 1) << "following the dark appearance";
  NSApp->setAppearance(nullptr);
  ApplicationRun::advance(0.1);
}

TEST(DisplayPreferencesRun, ResetIsAnnouncedASecondLaterAndTheSmallestSizeDisablesItsButton)
{
  Display app;
  AnnouncementLog::clear();
  app.show([&](NSWindow&, ContentControlsViewController& panel) {
    for (int i = 0; i < 4; ++i)
      panel.textSizeSmallerButton()->firePressed();
    EXPECT_FALSE(panel.textSizeSmallerButton()->isEnabled());
    panel.resetButton()->firePressed();
  });
  EXPECT_EQ(app.viewer->textSize(), 4);
  ApplicationRun::advance(1.0);
  const auto said = AnnouncementLog::announcements();
  EXPECT_NE(std::find(said.begin(), said.end(), "Reset to publisher format"), said.end());
}

TEST(DisplayPreferencesRun, TabWalksThroughEveryGroupAndSpaceChoosesInEach)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  Display app;
  AnnouncementLog::clear();
  const double margin = app.controls().getPageMargin();
  const double lineHeight = app.controls().getLineHeight();
  const bool paginated = app.controls().isViewPaginated();
  std::vector<std::shared_ptr<NSResponder>> loop;
  app.show([&](NSWindow& window, ContentControlsViewController& panel) {
    // Round the loop once: Tab comes back to where it began.
    const auto start = window.firstResponder();
    for (int step = 0; step < 60; ++step) {
      loop.push_back(window.firstResponder());
      TestEvents::pressKey(window, tabKey);
      if (window.firstResponder() == start)
        break;
    }
    EXPECT_EQ(window.firstResponder(), start) << "Tab goes round and comes back";
    const auto inLoop = [&](const std::shared_ptr<NSResponder>& responder) {
      return std::find(loop.begin(), loop.end(), responder) != loop.end();
    };
    const std::vector<std::pair<const char*, std::shared_ptr<NSResponder>>> reached{
        {"double page", panel.doublePageButton()},     {"smaller", panel.textSizeSmallerButton()},
        {"larger", panel.textSizeLargerButton()},      {"font", panel.fontPopUp()},
        {"light", panel.modeDefaultButton()},          {"dark", panel.modeNightButton()},
        {"sepia", panel.modeSepiaButton()},            {"follow appearance", panel.useDisplayModeButton()},
        {"margin 1", panel.marginButton1()},           {"margin 3", panel.marginButton3()},
        {"line height 1", panel.lineHeightButton1()}, {"line height 3", panel.lineHeightButton3()},
        {"reset", panel.resetButton()}};
    for (const auto& [name, control] : reached)
      EXPECT_TRUE(inLoop(control)) << name;
    EXPECT_FALSE(inLoop(panel.doublePageImageButton())) << "the icon beside its choice";
    EXPECT_FALSE(inLoop(panel.tickMarkLine(1)));

    // Space on each group's control, reached by Tab from wherever the walk stands.
    const auto spaceOn = [&](const char* name, const std::shared_ptr<NSResponder>& control) {
      for (int step = 0; step < 60 && window.firstResponder() != control; ++step)
        TestEvents::pressKey(window, tabKey);
      ASSERT_EQ(window.firstResponder(), control) << name;
      TestEvents::pressKey(window, spaceKey);
      ApplicationRun::advance(0.1);
    };
    spaceOn("double page", panel.doublePageButton());
    spaceOn("larger", panel.textSizeLargerButton());
    spaceOn("sepia", panel.modeSepiaButton());
    EXPECT_TRUE(on(panel.modeSepiaButton()));
    EXPECT_FALSE(on(panel.useDisplayModeButton())) << "a colour chosen stops following the appearance";
    spaceOn("margin 3", panel.marginButton3());
    EXPECT_TRUE(on(panel.marginButton3()));
    spaceOn("line height 3", panel.lineHeightButton3());
    EXPECT_TRUE(on(panel.lineHeightButton3()));
  });
  ApplicationRun::advance(0.1);
  EXPECT_EQ(app.controls().isViewPaginated(), !paginated);
  EXPECT_EQ(app.viewer->textSize(), 5);
  EXPECT_EQ(app.controls().getMode(), 2);
  EXPECT_NE(app.controls().getPageMargin(), margin);
  EXPECT_NE(app.controls().getLineHeight(), lineHeight);

  // The switch and the reset, the last two groups.
  app.show([&](NSWindow& window, ContentControlsViewController& panel) {
    for (int step = 0; step < 60 && window.firstResponder() != panel.useDisplayModeButton(); ++step)
      TestEvents::pressKey(window, tabKey);
    ASSERT_EQ(window.firstResponder(), std::static_pointer_cast<NSResponder>(panel.useDisplayModeButton()));
    TestEvents::pressKey(window, spaceKey);
    ApplicationRun::advance(0.1);
    EXPECT_TRUE(on(panel.useDisplayModeButton()));
    EXPECT_TRUE(app.coordinator->bookState->getBool("followDisplayForBackgroundColor", false));
    for (int step = 0; step < 60 && window.firstResponder() != panel.resetButton(); ++step)
      TestEvents::pressKey(window, tabKey);
    ASSERT_EQ(window.firstResponder(), std::static_pointer_cast<NSResponder>(panel.resetButton()));
    TestEvents::pressKey(window, spaceKey);
  });
  EXPECT_EQ(app.viewer->textSize(), 4) << "reset to the publisher's size";
  ApplicationRun::advance(1.0);
  const auto said = AnnouncementLog::announcements();
  EXPECT_NE(std::find(said.begin(), said.end(), "Reset to publisher format"), said.end());
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
}

TEST(DisplayPreferencesRun, ClosingThePopupTellsTheReader)
{
  Display app;
  app.show([&](NSWindow&, ContentControlsViewController&) {});
  const auto popup = app.preferences()->currentPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->willCloseDelegate.get(), std::static_pointer_cast<PopupsWillCloseProtocol>(app.coordinator));
  const auto window = popup->windowController() ? popup->windowController()->window() : nullptr;
  EXPECT_TRUE(!window || !window->isVisible());
}

} // namespace
