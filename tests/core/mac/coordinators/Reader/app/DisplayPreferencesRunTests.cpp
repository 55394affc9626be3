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
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

bool on(const std::shared_ptr<BasicButton>& button) { return button->state() == NSControlStateValue::on; }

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
