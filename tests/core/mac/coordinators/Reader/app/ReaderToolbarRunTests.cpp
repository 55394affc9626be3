// The reader's toolbar and its more-options menu in runs of the whole application: the
// buttons' texts, roles and looks as the panels open and close, the study-question
// button, and the menu's rows and what each one asks for.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/BookToolbarCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/coordinators/Reader/MoreOptionsMenuCoordinator.h"
#include "core/mac/controllers/Preferences/PreferencesTabViewController.h"
#include "core/mac/controllers/Reader/ReaderPreferencesViewController.h"
#include "core/mac/coordinators/Reader/PreferencesCoordinator.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "platform/analytics/RecordingAnalyticsSDK.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/AnnouncementLog.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

void click(BasicButton& button)
{
  TestEvents::click(button, {button.bounds().midX(), button.bounds().midY()}, 1);
  ApplicationRun::advance(1.0);
}

std::string shownText(const std::optional<std::string>& value) { return value.value_or("(none)"); }

int accessibilityNumber(const NSView& view)
{
  const auto value = view.accessibilityValue();
  if (const auto* number = std::any_cast<int>(&value))
    return *number;
  return -1;
}

// The one hover area of a button: its mode and options.
std::string hover(const TintedImageButton& button)
{
  std::string found;
  for (const auto& area : button.trackingAreas()) {
    const auto info = area->userInfo();
    if (!info || !info->count("mode"))
      continue;
    const auto mode = std::any_cast<BasicButton::MouseMode>(info->at("mode"));
    found += (mode == BasicButton::MouseMode::circleOnMouseOver ? "circle " : "other ") +
             std::to_string(area->options().rawValue) + ";";
  }
  return found;
}

struct Toolbar : OpenReader {
  Toolbar()
  {
    controller = std::static_pointer_cast<BookViewController>(coordinator->bookViewController.lock());
    panels = coordinator->bookPanelsCoordinator;
    toolbar = coordinator->bookToolbarCoordinator;
    menu = coordinator->moreOptionsMenuCoordinator;
    panels->toggleTOCPanel(false, false);
    ApplicationRun::advance(1.0);
  }
  std::vector<std::shared_ptr<SingleButtonViewController>> rows() const
  {
    std::vector<std::shared_ptr<SingleButtonViewController>> found;
    for (const auto& item : menu->stackViewController()->itemVCs())
      found.push_back(std::dynamic_pointer_cast<SingleButtonViewController>(item));
    return found;
  }
  std::vector<std::string> rowTitles() const
  {
    std::vector<std::string> titles;
    for (const auto& row : rows())
      titles.push_back(shownText(row->theButton()->accessibilityLabel()));
    return titles;
  }

  std::shared_ptr<BookViewController> controller;
  std::shared_ptr<BookPanelsCoordinator> panels;
  std::shared_ptr<BookToolbarCoordinator> toolbar;
  std::shared_ptr<MoreOptionsMenuCoordinator> menu;
};

} // namespace

TEST(ReaderToolbar, EachButtonIsLabelledAndCircledUnderThePointer)
{
  Toolbar reader;
  ASSERT_TRUE(reader.controller && reader.toolbar);
  const struct {
    std::shared_ptr<TintedImageButton> button;
    std::string role, toolTip, label, image;
  } buttons[] = {
      {reader.controller->toggleTOCButton(), NSAccessibilityDisclosureTriangleRole, "Open Table of Contents Panel",
       "Table of Contents", "contents"},
      {reader.controller->searchButton(), NSAccessibilityButtonRole, "Search Book", "Open Search Book Panel",
       "IconsLV Refreshsearch"},
      {reader.controller->readerPreferencesButton(), NSAccessibilityButtonRole, "Reader Preferences",
       "Reader Preferences", "IconsLV RefreshAA"},
      {reader.controller->workbookButton(), NSAccessibilityButtonRole, "Highlights, Notes, Bookmarks, & Flashcards",
       "Open Workbook Panel", "workbook"},
      {reader.controller->menuButton(), NSAccessibilityMenuButtonRole, "More Options", "More Options", "3-dot_menu"},
  };
  for (const auto& each : buttons) {
    ASSERT_TRUE(each.button) << each.label;
    EXPECT_EQ(each.button->accessibilityRole(), each.role) << each.label;
    EXPECT_EQ(shownText(each.button->toolTip()), each.toolTip);
    EXPECT_EQ(shownText(each.button->accessibilityLabel()), each.label);
    EXPECT_EQ(shownText(each.button->accessibilityHelp()), "(none)") << each.label;
    EXPECT_FALSE(each.button->usingBaseImage()) << each.label << " starts in its normal look";
    EXPECT_EQ(each.button->altImage().image, NSImage::imageNamed(each.image)) << each.label;
    EXPECT_EQ(each.button->altImage().tint, paletteBrightText()) << each.label;
    EXPECT_EQ(hover(*each.button), "circle 641;") << each.label;
    EXPECT_FALSE(each.button->isHidden()) << each.label;
  }
  const auto contents = reader.controller->toggleTOCButton();
  EXPECT_EQ(contents->baseImage().tint, paletteThemeColor6A()) << "the open contents panel is coloured, not circled";
  EXPECT_FALSE(contents->baseImage().circled.value_or(false));
  EXPECT_TRUE(reader.controller->searchButton()->baseImage().circled.value_or(false));
  EXPECT_TRUE(reader.controller->askwynButton()->isHidden()) << "the demo book has no study questions yet";
  EXPECT_EQ(reader.controller->menuButtonHorizontalConstraint()->constant(), 23);

  const auto menu = reader.controller->menuButton();
  const auto window = menu->window();
  ASSERT_TRUE(window);
  window->layoutIfNeeded();
  TestEvents::moveMouse(*window, menu->convertTo(NSPoint{menu->bounds().midX(), menu->bounds().midY()}, nullptr));
  EXPECT_TRUE(menu->circleBehindImage()) << "the pointer over it";
  TestEvents::leaveWindow(*window);
  EXPECT_FALSE(menu->circleBehindImage());
}

TEST(ReaderToolbar, TheButtonsFollowThePanelsTheyOpenAndClose)
{
  Toolbar reader;
  ASSERT_TRUE(reader.controller && reader.panels);
  const auto contents = reader.controller->toggleTOCButton();
  const auto search = reader.controller->searchButton();
  const auto workbook = reader.controller->workbookButton();
  reader.panels->toggleTOCPanel(false, false);
  ApplicationRun::advance(1.0);

  click(*contents);
  EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(true));
  EXPECT_TRUE(contents->usingBaseImage());
  EXPECT_EQ(shownText(contents->toolTip()), "Close Table of Contents Panel");
  EXPECT_EQ(accessibilityNumber(*contents), 1);
  click(*contents);
  EXPECT_EQ(reader.panels->tocVisible.value(), std::optional(false));
  EXPECT_FALSE(contents->usingBaseImage());
  EXPECT_EQ(shownText(contents->toolTip()), "Open Table of Contents Panel");
  EXPECT_EQ(accessibilityNumber(*contents), 0);

  click(*search);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::search);
  EXPECT_TRUE(search->usingBaseImage());
  EXPECT_FALSE(workbook->usingBaseImage());
  click(*workbook);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::workbook);
  EXPECT_FALSE(search->usingBaseImage()) << "one trailing panel at a time";
  EXPECT_TRUE(workbook->usingBaseImage());
  click(*workbook);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::none);
  EXPECT_FALSE(workbook->usingBaseImage());

  const auto preferences = reader.controller->readerPreferencesButton();
  std::optional<bool> activeWhileOpen;
  std::string shownTab;
  ModalScripts::push([&](NSWindow& window) {
    activeWhileOpen = preferences->usingBaseImage();
    const auto container = reader.coordinator->preferencesCoordinator->readerPreferencesVC();
    const bool onDisplay = container && !container->tabs().empty() &&
                           container->tabs()[0]->button()->state() == NSControlStateValue::on;
    shownTab = onDisplay ? "Display" : "another tab";
    window.performClose({});
  });
  click(*preferences);
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "the Reader Preferences popup";
  EXPECT_EQ(activeWhileOpen, std::optional(true)) << "active while its popup is open";
  EXPECT_EQ(shownTab, "Display");
  EXPECT_FALSE(preferences->usingBaseImage()) << "back when the popup closed";
}

TEST(ReaderToolbar, TheStudyQuestionButtonFollowsTheNextFlagsAndMakesRoomBesideTheMenu)
{
  Toolbar reader;
  ASSERT_TRUE(reader.panels);
  const auto askwyn = reader.controller->askwynButton();
  const auto room = reader.controller->menuButtonHorizontalConstraint();
  reader.panels->hasAskwyn = true;
  EXPECT_FALSE(askwyn->isHidden());
  EXPECT_EQ(room->constant(), 86);
  EXPECT_EQ(shownText(askwyn->toolTip()), "Askwyn");
  EXPECT_EQ(shownText(askwyn->accessibilityLabel()), "Askwyn");
  EXPECT_EQ(askwyn->altImage().image, NSImage::imageNamed("askwyn-icon"));
  EXPECT_EQ(hover(*askwyn), "circle 641;");
  click(*askwyn);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::askwyn);
  EXPECT_TRUE(askwyn->usingBaseImage());
  reader.panels->hasAskwyn = false;
  EXPECT_TRUE(askwyn->isHidden());
  EXPECT_EQ(room->constant(), 23);

  // Shown again, one click still toggles the panel once and announces it once.
  reader.panels->hasAskwyn = true;
  reader.panels->hasAskwyn = true;
  if (reader.panels->trailingPanelType() == TrailingPanelType::askwyn)
    click(*askwyn);
  ASSERT_NE(reader.panels->trailingPanelType(), TrailingPanelType::askwyn);
  AnnouncementLog::clear();
  click(*askwyn);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::askwyn);
  const auto announced = AnnouncementLog::announcements();
  EXPECT_EQ(std::count(announced.begin(), announced.end(), "Opening the Askwyn Panel"), 1);

  // A toolbar bound while the flag is already up waits for the next true.
  reader.panels->hasAskwyn = true;
  std::vector<std::shared_ptr<TintedImageButton>> own;
  for (int i = 0; i < 6; ++i)
    own.push_back(make<TintedImageButton>(NSRect{0, 0, 40, 40}));
  auto late = std::make_shared<BookToolbarCoordinator>(
      BookToolbarCoordinator::Buttons{own[0], own[1], own[2], own[3], own[4], {}, own[5]}, nullptr, nullptr,
      false, nullptr, reader.coordinator);
  late->populate(reader.panels, nullptr, nullptr);
  EXPECT_TRUE(own[4]->isHidden()) << "the flag current at binding is not taken";
  reader.panels->hasAskwyn = true;
  EXPECT_FALSE(own[4]->isHidden());
}

TEST(ReaderToolbar, AToolbarMissingAButtonSetsUpNone)
{
  std::vector<std::shared_ptr<TintedImageButton>> own;
  for (int i = 0; i < 5; ++i)
    own.push_back(make<TintedImageButton>(NSRect{0, 0, 40, 40}));
  auto toolbar = std::make_shared<BookToolbarCoordinator>(
      BookToolbarCoordinator::Buttons{own[0], own[1], own[2], own[3], own[4], {}, {}}, nullptr, nullptr,
      false, nullptr, nullptr);
  toolbar->populate(nullptr, nullptr, nullptr);
  for (const auto& button : own) {
    EXPECT_FALSE(button->toolTip());
    EXPECT_EQ(hover(*button), "");
  }
  toolbar->updateTOCButton(true);
  EXPECT_TRUE(own[0]->usingBaseImage()) << "the looks still follow the panels";
}

TEST(ReaderToolbar, TheMoreOptionsMenuIsOneSizeWithThreeOrFourRowsAndBuiltAfreshEachTime)
{
  Toolbar reader;
  ASSERT_TRUE(reader.menu);
  const auto button = reader.controller->menuButton();
  click(*button);
  ASSERT_TRUE(reader.menu->currentPopup());
  EXPECT_TRUE(button->usingBaseImage());
  const auto first = reader.menu->currentPopup();
  EXPECT_EQ(first->title(), std::optional<std::string>("More book options"));
  EXPECT_EQ(first->popupType(), PopupWindowStyle::noTitleBar);
  const auto window = reader.menu->panelViewController()->view()->window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->contentRect(window->frame()).size, (NSSize{260, 138}));
  const auto onScreen = screenRectOfView(*button);
  ASSERT_TRUE(onScreen);
  EXPECT_EQ(window->frame().maxY(), onScreen->minY() - 4) << "its top just under the button";
  const NSRect readerFrame = button->window()->frame();
  EXPECT_EQ(readerFrame.intersection(window->frame()), window->frame()) << "inside the reader's window";

  for (const bool account : {false, true}) {
    reader.menu->showMenu(reader.toolbar, account, 400, 600);
    std::vector<std::string> expected{"Read Aloud", "Print", "Help"};
    if (account)
      expected.push_back("My Account");
    EXPECT_EQ(reader.rowTitles(), expected) << "no rows left from the last showing";
    const auto shown = reader.menu->panelViewController()->view()->window();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->contentRect(shown->frame()).size, (NSSize{260, 138})) << account;
    EXPECT_EQ(shown->frame().origin, (NSPoint{400, 600})) << account;
  }
  EXPECT_FALSE(first->windowController() && first->windowController()->window() &&
               first->windowController()->window()->isVisible())
      << "the earlier popup was closed";
  const auto rows = reader.rows();
  EXPECT_EQ(shownText(rows[0]->theButton()->accessibilityHelp()), "(none)") << "its tool tip is its title";
  EXPECT_EQ(shownText(rows[2]->theButton()->accessibilityHelp()), "Open the help window");
  EXPECT_EQ(shownText(rows[3]->theButton()->accessibilityHelp()), "Go to your account page in your browser");
}

TEST(ReaderToolbar, EachMoreOptionsRowClosesTheMenuThenAsksForItsPage)
{
  Toolbar reader;
  ASSERT_TRUE(reader.menu);
  const auto button = reader.controller->menuButton();
  const auto help = reader.coordinator->helpAndOnboardingCoordinator;
  const auto print = reader.coordinator->printCoordinator.lock();
  const auto readAloud = reader.coordinator->readAloudCoordinator;
  ASSERT_TRUE(help && print && readAloud);
  const auto choose = [&](std::size_t row, bool account) {
    click(*button);
    reader.menu->showMenu(reader.toolbar, account, 400, 600);
    reader.rows().at(row)->theButton()->performClick({});
    ApplicationRun::advance(1.0);
  };

  // Heard after the toolbar's own handler, which has shown the help by then.
  std::optional<bool> activeWhenHelpShown;
  std::vector<AnyCancellable> heard;
  heard.push_back(reader.menu->showBookHelp.sink([&] { activeWhenHelpShown = button->usingBaseImage(); }));
  ModalScripts::pressEscape();
  choose(2, false);
  ASSERT_TRUE(help->currentPopup) << "the help popup";
  EXPECT_EQ(help->currentPopup->title(), std::optional<std::string>("Help"));
  EXPECT_EQ(help->currentPopup->viewController(), nullptr) << "shown, then closed with Escape";
  EXPECT_EQ(activeWhenHelpShown, std::optional(false)) << "the menu closed, and the button went back, first";
  const auto window = reader.menu->panelViewController()->view()->window();
  EXPECT_FALSE(window && window->isVisible()) << "the menu is closed";

  choose(1, false);
  ASSERT_TRUE(print->currentPopup()) << "the print page";
  EXPECT_TRUE(print->currentPopup()->windowController() && print->currentPopup()->windowController()->window()->isVisible());
  print->currentPopup()->close();
  choose(0, false);
  ASSERT_TRUE(ReadAloudCoordinator::ttsPopupWindow) << "the read-aloud player";
  EXPECT_TRUE(ReadAloudCoordinator::ttsPopupWindow->isShowingBook(readAloud->currentBookId()));
  readAloud->closeReadAloud();

  RecordingAnalyticsSDK::shared().reset();
  choose(3, true);
  ApplicationRun::advance(1.0);
  bool logged = false;
  for (const auto& event : RecordingAnalyticsSDK::shared().events())
    logged = logged || event.name == "main_menu_my_account";
  EXPECT_TRUE(logged) << "the account page was asked for";
}
