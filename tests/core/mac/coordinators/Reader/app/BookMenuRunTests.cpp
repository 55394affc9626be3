// The book menu of reader windows in runs of the whole application: which items the
// main menu enables, titles, ticks and hides for the reader's state, what the commands
// do, the key equivalents of the key reader, and the text-size and zoom steps.
#include "WindowAndTabManager/OpenReader.h"

#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/HelpAndOnboardingCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/controllers/Reader/ReadAloud/ReadAloudPopupWindow.h"
#include "core/mac/coordinators/Reader/ReadAloudCoordinator.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "support/lexivane/MockBookReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Shown {
  bool enabled = false;
  std::string title = "item";
  bool hidden = false;
  bool checked = false;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shown& shown)
  {
    return out << (shown.enabled ? "enabled" : "disabled") << " \"" << shown.title << '"'
               << (shown.hidden ? " hidden" : "") << (shown.checked ? " checked" : "");
  }
};

Shown validate(BookMenuViewController& menu, const std::string& action, long tag = 0)
{
  NSMenuItem item("item", action, "");
  item.setTag(tag);
  const bool enabled = menu.validateMenuItem(item).value_or(true);
  return {enabled, item.title(), item.isHidden(), item.state() == NSControlStateValue::on};
}

const std::vector<std::string> allActions = {
    "printBookWithSender:", "checkForBookUpdateWithSender:", "previousPageWithSender:", "nextPageWithSender:",
    "backToPreviousPageWithSender:", "gotoPageWithSender:", "bookHomeWithSender:", "close:", "handleTOCTopLevel:",
    "handleTOCSubLevel:", "find:", "findNext:", "showTOC:", "showSearchPanel:", "showWorkbookPanel:",
    "showAskwynPanel:", "showMarginNotes:", "closePanels:", "increaseTextSizeOrZoom:", "decreaseTextSizeOrZoom:",
    "toggleFitWidth:", "toggleFitHeight:", "toggleDoublePage:", "toggleContinuousScrolling:",
    "toggleFastHighlights:", "showCitations:", "showCopyURL:", "createBookmark:", "handleReadAloudMenu:",
    "showReaderPreferences:", "showHelp:", "toggleConfirmOnQuit:", "quitApplication:", "bookDetailsWithSender:",
    "bookAccessibilityClaimsWithSender:", "toggleFavoritesWithSender:", "downloadOrOpenBookWithSender:",
    "removeDownloadWithSender:"};

const Shown enabled{true};
const Shown disabled{false};

Shown titled(bool on, std::string title) { return {on, std::move(title)}; }

struct BookMenu : OpenReader {
  BookMenu()
  {
    controller = std::static_pointer_cast<BookViewController>(coordinator->bookViewController.lock());
    panels = coordinator->bookPanelsCoordinator;
    panels->toggleTOCPanel(false, false);
    ApplicationRun::advance(1.0);
  }
  Shown operator()(const std::string& action, long tag = 0) const { return validate(*controller, action, tag); }
  void expect(const std::vector<std::pair<std::string, Shown>>& rows, const char* when) const
  {
    for (const auto& [action, expected] : rows)
      EXPECT_EQ((*this)(action), expected) << action << " " << when;
  }

  std::shared_ptr<BookViewController> controller;
  std::shared_ptr<BookPanelsCoordinator> panels;
};

// A reader coordinator that reports a side-loaded book, for the menu to ask.
class SideLoadedReader : public ReaderCoordinator {
public:
  using ReaderCoordinator::ReaderCoordinator;
  bool isSideLoadedBook() const override { return true; }
};

std::shared_ptr<BookViewModel> sideLoadedBook()
{
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-9";
  fields.title = "Side-loaded";
  auto book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields));
  book->_isSideLoaded = true;
  return std::make_shared<BookViewModel>(book);
}

} // namespace

TEST(BookMenu, AMenuWithoutItsReaderDisablesEveryItemAndLeavesItsLooks)
{
  const auto menu = make<BookMenuViewController>(NSCoder{});
  for (const auto& action : allActions)
    EXPECT_EQ(validate(*menu, action), disabled) << action << " unpopulated";

  BookMenu reader;
  auto collaborators = reader.controller->collaborators();
  collaborators.bookNavBarCoordinator.reset();
  menu->populate(collaborators);
  for (const auto& action : allActions)
    EXPECT_EQ(validate(*menu, action), disabled) << action << " without the navigation bar";
}

TEST(BookMenu, TheItemsFollowTheOpenReadersPanelsAndBook)
{
  BookMenu menu;
  ASSERT_TRUE(menu.controller && menu.panels);
  menu.expect({{"printBookWithSender:", enabled},
               {"showHelp:", enabled},
               {"showReaderPreferences:", enabled},
               {"gotoPageWithSender:", enabled},
               {"close:", enabled},
               {"find:", enabled},
               {"findNext:", enabled},
               {"quitApplication:", enabled},
               {"toggleConfirmOnQuit:", {true, "item", false, true}},
               {"nextPageWithSender:", titled(true, "Next Page")},
               {"showTOC:", titled(true, "Show table of contents panel")},
               {"showMarginNotes:", titled(true, "Show margin notes")},
               {"showSearchPanel:", titled(true, "Show search panel")},
               {"showWorkbookPanel:", titled(true, "Show workbook panel")},
               {"showAskwynPanel:", {false, "item", true, false}},
               {"closePanels:", disabled},
               {"showCitations:", enabled},
               {"showCopyURL:", enabled},
               {"createBookmark:", enabled},
               {"toggleFastHighlights:", enabled},
               {"increaseTextSizeOrZoom:", titled(true, "Increase text size")},
               {"decreaseTextSizeOrZoom:", titled(true, "Decrease text size")},
               {"toggleFitWidth:", {false, "item", true, false}},
               {"toggleFitHeight:", {false, "item", true, false}},
               {"toggleFavoritesWithSender:", titled(true, "Add to Favorites")},
               {"downloadOrOpenBookWithSender:", {false, "Download Book", true, false}},
               {"removeDownloadWithSender:", enabled}},
              "on opening");
  const auto continuous = menu("toggleContinuousScrolling:");
  EXPECT_EQ(continuous.hidden, !continuous.enabled);
  NSApp->sendAction("nextPageWithSender:", nullptr, {});
  ApplicationRun::advance(1.0);
  menu.expect({{"previousPageWithSender:", titled(true, "Previous Page")}, {"bookHomeWithSender:", enabled}},
              "a page on");

  menu.panels->toggleTOCPanel(true, false);
  menu.panels->setTrailingVC(TrailingPanelType::search, false, false, false);
  ApplicationRun::advance(1.0);
  menu.expect({{"showTOC:", titled(true, "Close table of contents panel")},
               {"showSearchPanel:", titled(true, "Close search panel")},
               {"closePanels:", enabled}},
              "with the contents and search open");
  menu.panels->setTrailingVC(TrailingPanelType::none, false, false, false);
  if (!menu.panels->isGutterExpanded())
    menu.panels->toggleGutterExpanded();
  menu.expect({{"showMarginNotes:", titled(true, "Close margin notes")}}, "with the margin out");
  menu.panels->setTrailingVC(TrailingPanelType::workbook, false, false, false);
  menu.expect({{"showMarginNotes:", titled(true, "Show margin notes")},
               {"showWorkbookPanel:", titled(true, "Close workbook panel")}},
              "with the workbook over the margin");
  menu.panels->hasAskwyn = true;
  menu.expect({{"showAskwynPanel:", titled(true, "Show Askwyn panel")}}, "with study questions");
}

TEST(BookMenu, ASideLoadedBookKeepsSearchAndContentsButNotItsAccountFeatures)
{
  BookMenu reader;
  ReaderCoordinator::Arguments arguments;
  const auto book = sideLoadedBook();
  arguments.bookViewModel = book;
  const auto sideLoaded = std::make_shared<SideLoadedReader>(std::move(arguments));
  auto collaborators = reader.controller->collaborators();
  collaborators.readerCoordinator = sideLoaded;
  const auto menu = make<BookMenuViewController>(NSCoder{});
  menu->populate(collaborators);
  reader.panels->hasAskwyn = true;
  const auto row = [&](const std::string& action) { return validate(*menu, action); };
  for (const char* action : {"showMarginNotes:", "showWorkbookPanel:", "showCitations:", "showCopyURL:",
                             "createBookmark:", "toggleFastHighlights:"})
    EXPECT_FALSE(row(action).enabled) << action;
  for (const char* action : {"showAskwynPanel:", "bookAccessibilityClaimsWithSender:", "checkForBookUpdateWithSender:"})
    EXPECT_EQ(row(action), (Shown{false, row(action).title, true, false})) << action;
  for (const char* action : {"showSearchPanel:", "find:", "findNext:", "showTOC:"})
    EXPECT_TRUE(row(action).enabled) << action;
}

TEST(BookMenu, ReadAloudItemsGoToTheReadAloudCoordinatorByTheirTags)
{
  BookMenu menu;
  const auto readAloud = menu.coordinator->readAloudCoordinator;
  ASSERT_TRUE(readAloud);
  EXPECT_TRUE(menu("handleReadAloudMenu:", 0).enabled);
  EXPECT_FALSE(menu("handleReadAloudMenu:", 8).enabled) << "no player yet";
  NSApp->sendAction("handleReadAloudMenu:", nullptr, {}); // not from a menu item: nothing
  EXPECT_FALSE(ReadAloudCoordinator::ttsPopupWindow);
  auto item = std::make_shared<NSMenuItem>("Show Read Aloud", "handleReadAloudMenu:", "");
  item->setTag(0);
  NSApp->sendAction("handleReadAloudMenu:", nullptr, std::static_pointer_cast<NSObject>(item));
  ASSERT_TRUE(ReadAloudCoordinator::ttsPopupWindow);
  EXPECT_TRUE(ReadAloudCoordinator::ttsPopupWindow->isShowingBook(readAloud->currentBookId()));
  readAloud->closeReadAloud();
  EXPECT_FALSE(ReadAloudCoordinator::ttsPopupWindow);
}

TEST(BookMenu, KeyEquivalentsActOnTheKeyReaderOnly)
{
  BookMenu first;
  library::open(library::book("978-2", "Currents"));
  ApplicationRun::advance(1.0);
  const auto second = library::reader("978-2");
  ASSERT_TRUE(second && second->readerCoordinator);
  const auto panels = second->readerCoordinator->bookPanelsCoordinator;
  panels->toggleTOCPanel(false, false);
  first.panels->toggleTOCPanel(false, false);
  ApplicationRun::advance(1.0);
  const auto window = second->view()->window();
  ASSERT_TRUE(window);
  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(second->menuButton());
  constexpr std::uint16_t keyT = 17;
  TestEvents::keyDown(*window, keyT, NSEventModifierFlags::command, false, "t");
  ApplicationRun::advance(1.0);
  EXPECT_EQ(panels->tocVisible.value(), std::optional(true)) << "Ctrl+T opened the key reader's contents";
  EXPECT_EQ(first.panels->tocVisible.value(), std::optional(false));
  EXPECT_TRUE(second->tocVisible());
}

// The contents panel gives its cover the keyboard a second after it is filled; a panel
// that closes afterwards, animated or not, must leave the keyboard in the reader, or
// the window alone is first responder and every reader command is disabled.
TEST(BookMenu, ClosingThePanelThatHoldsTheKeyboardLeavesItWithTheBook)
{
  for (const bool animate : {false, true}) {
    SCOPED_TRACE(animate ? "animated" : "at once");
    OpenReader app;
    const auto controller = std::static_pointer_cast<BookViewController>(app.coordinator->bookViewController.lock());
    const auto panels = app.coordinator->bookPanelsCoordinator;
    const auto window = controller->view()->window();
    ASSERT_TRUE(window && panels);
    window->makeKeyAndOrderFront({});
    ApplicationRun::advance(1.5);
    ASSERT_EQ(panels->tocVisible.value(), std::optional(true));
    const auto focused = std::dynamic_pointer_cast<NSView>(window->firstResponder());
    ASSERT_TRUE(focused) << "the cover has the keyboard";

    panels->toggleTOCPanel(false, animate);
    ApplicationRun::advance(2.0);
    ASSERT_EQ(panels->tocVisible.value(), std::optional(false));
    EXPECT_NE(window->firstResponder().get(), window.get()) << "not the window itself";
    EXPECT_EQ(window->firstResponder(), std::static_pointer_cast<NSResponder>(app.viewer->view()));
    EXPECT_EQ(NSApp->targetForAction("showTOC:", nullptr, {}), std::static_pointer_cast<NSObject>(controller))
        << "the reader answers its commands";

    constexpr std::uint16_t keyT = 17;
    TestEvents::keyDown(*window, keyT, NSEventModifierFlags::command, false, "t");
    ApplicationRun::advance(1.0);
    EXPECT_EQ(panels->tocVisible.value(), std::optional(true)) << "Ctrl+T reopened the contents";
  }
}

TEST(BookMenu, AContentsEntryOfTheMenuTakesTheReaderThere)
{
  BookMenu menu;
  const auto top = std::make_shared<NSMenuItem>("Table of Contents", "handleTOCTopLevel:", "");
  top->setSubmenu(std::make_shared<NSMenu>("Table of Contents"));
  ASSERT_TRUE(menu.controller->validateMenuItem(*top).value_or(false));
  const auto entries = top->submenu()->items();
  ASSERT_GE(entries.size(), 3u);
  const auto chosen = entries.back();
  EXPECT_TRUE(menu.controller->validateMenuItem(*chosen).value_or(false));
  const auto before = menu.viewer->currentLocation();
  menu.controller->handleTOCSubLevel(std::static_pointer_cast<NSObject>(chosen));
  ApplicationRun::advance(1.0);
  const auto after = menu.viewer->currentLocation();
  ASSERT_TRUE(after);
  EXPECT_NE(before ? before->getCFI() : "", after->getCFI()) << chosen->title();

  const auto stray = std::make_shared<NSMenuItem>("Stray", "handleTOCSubLevel:", "");
  EXPECT_FALSE(menu.controller->validateMenuItem(*stray).value_or(true)) << "an item without an entry";
  menu.controller->handleTOCSubLevel(std::static_pointer_cast<NSObject>(stray));
  EXPECT_EQ(menu.viewer->currentLocation()->getCFI(), after->getCFI());
}

TEST(BookMenu, FavouritesAreAddedThroughTheBookAndRemovedThroughTheLibrary)
{
  BookMenu menu;
  const auto book = menu.coordinator->currentBookViewModel();
  ASSERT_TRUE(book);
  std::vector<std::string> asked;
  std::vector<NotificationCenter::Token> observers;
  for (const char* name :
       {BookViewModel::addBookToFavoritesNotification, BookViewModel::removeBookFromFavoritesNotification})
    observers.push_back(NotificationCenter::defaultCenter().addObserver(
        std::string(name), NotificationObject(), [&asked, name](const Notification& note) {
          const auto* id = std::any_cast<std::string>(&note.object);
          asked.push_back(std::string(name) + " " + (id ? *id : "?"));
        }));
  EXPECT_EQ(menu("toggleFavoritesWithSender:").title, "Add to Favorites");
  NSApp->sendAction("toggleFavoritesWithSender:", nullptr, {});
  book->isFavorite() = true; // as the library reports it back
  EXPECT_EQ(menu("toggleFavoritesWithSender:").title, "Remove from Favorites");
  NSApp->sendAction("toggleFavoritesWithSender:", nullptr, {});
  EXPECT_EQ(asked, (std::vector<std::string>{"AddBookToFavoritesNotification 978-1",
                                             "RemoveBookFromFavoritesNotification 978-1"}));
  for (const auto& observer : observers)
    NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST(BookMenu, QuitAsksFirstWhenThePreferenceSaysSo)
{
  library::Run run; // not signed out at the end: the run quits
  run.launch();
  library::start(run);
  library::open(library::book("978-1", "Tides"));
  ApplicationRun::advance(1.0);
  const auto reader = library::reader("978-1");
  ASSERT_TRUE(reader && reader->readerCoordinator);
  reader->view()->window()->makeKeyAndOrderFront({});
  reader->view()->window()->makeFirstResponder(reader->menuButton());
  const auto manager = ApplicationRun::manager();
  manager->confirmOnApplicationClose = true;
  EXPECT_EQ(validate(*reader, "toggleConfirmOnQuit:"), (Shown{true, "item", false, true}));
  ModalScripts::pressButton("No");
  NSApp->sendAction("quitApplication:", nullptr, {});
  EXPECT_EQ(ModalScripts::records().size(), 1u);
  EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::running);

  NSApp->sendAction("toggleConfirmOnQuit:", nullptr, {});
  EXPECT_FALSE(manager->confirmOnApplicationClose);
  EXPECT_FALSE(validate(*reader, "toggleConfirmOnQuit:").checked);
  NSApp->sendAction("quitApplication:", nullptr, {});
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "no second question";
  EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::quit);
}

// The steps over a viewer whose range the test chooses.
struct Steps : OpenReader {
  Steps()
  {
    controller = std::static_pointer_cast<BookViewController>(coordinator->bookViewController.lock());
    using testing::Invoke;
    using testing::Return;
    ON_CALL(*mock, canResizeText()).WillByDefault(Invoke([this] { return resizable; }));
    ON_CALL(*mock, textSize()).WillByDefault(Invoke([this] { return size; }));
    ON_CALL(*mock, setTextSize).WillByDefault(Invoke([this](std::int32_t value) { size = value; }));
    ON_CALL(*mock, minTextSize()).WillByDefault(Invoke([this] { return low; }));
    ON_CALL(*mock, maxTextSize()).WillByDefault(Invoke([this] { return high; }));
    ON_CALL(*mock, canScale()).WillByDefault(Invoke([this] { return !resizable; }));
    ON_CALL(*mock, scale()).WillByDefault(Invoke([this] { return scale; }));
    ON_CALL(*mock, setScale).WillByDefault(Invoke([this](double value) { scale = value; }));
    ON_CALL(*mock, minScale()).WillByDefault(Return(0.5));
    ON_CALL(*mock, maxScale()).WillByDefault(Return(3.0));
    model = std::make_shared<ReaderViewModel>(coordinator->currentBookViewModel(), mock, nullptr);
    auto collaborators = controller->collaborators();
    collaborators.readerViewModel = model;
    menu = make<BookMenuViewController>(NSCoder{});
    menu->populate(collaborators);
  }
  Shown row(const char* action) const { return validate(*menu, action); }

  bool resizable = true;
  std::int32_t size = 185, low = 50, high = 200;
  double scale = 1.0;
  std::shared_ptr<testing::NiceMock<MockBookReader>> mock = std::make_shared<testing::NiceMock<MockBookReader>>();
  std::shared_ptr<ReaderViewModel> model;
  std::shared_ptr<BookViewController> controller;
  std::shared_ptr<BookMenuViewController> menu;
};

TEST(BookMenu, TextSizeAndZoomStepByATenthOfTheRangeAndStayWithinIt)
{
  Steps steps;
  steps.menu->increaseTextSizeOrZoom();
  EXPECT_EQ(steps.size, 200) << "185 + 15";
  EXPECT_EQ(steps.row("increaseTextSizeOrZoom:"), titled(false, "Increase text size"));
  EXPECT_EQ(steps.row("decreaseTextSizeOrZoom:"), titled(true, "Decrease text size"));

  steps.size = 55;
  steps.menu->decreaseTextSizeOrZoom();
  EXPECT_EQ(steps.size, 50) << "not 40: a size below the viewer's minimum is never handed on";
  EXPECT_FALSE(steps.row("decreaseTextSizeOrZoom:").enabled);

  steps.low = 1;
  steps.high = 9;
  steps.size = 5;
  steps.menu->increaseTextSizeOrZoom();
  EXPECT_EQ(steps.size, 5) << "a range narrower than ten steps by nothing";
  EXPECT_TRUE(steps.row("increaseTextSizeOrZoom:").enabled);

  steps.resizable = false;
  steps.scale = 2.9;
  EXPECT_EQ(steps.row("increaseTextSizeOrZoom:"), titled(true, "Make page larger"));
  steps.menu->increaseTextSizeOrZoom();
  EXPECT_DOUBLE_EQ(steps.scale, 3.0) << "2.9 + 0.25, kept within the range";
  EXPECT_EQ(steps.row("increaseTextSizeOrZoom:"), titled(false, "Make page larger"));
  steps.scale = 1.0;
  steps.menu->decreaseTextSizeOrZoom();
  EXPECT_DOUBLE_EQ(steps.scale, 0.75);
  EXPECT_EQ(steps.row("decreaseTextSizeOrZoom:"), titled(true, "Make page smaller"));
}
