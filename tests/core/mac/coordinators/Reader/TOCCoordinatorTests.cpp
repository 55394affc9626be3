// The table of contents beside the framework's viewer showing a demo book, installed
// through a panels coordinator that hosts the panel in a window of its own.
#include "core/mac/controllers/Reader/Book/TOCTestBooks.h"

#include "core/mac/controllers/Reader/Book/BasicSplitView.h"
#include "core/mac/controllers/Reader/Book/BookMenuViewController.h"
#include "core/mac/controllers/Reader/Book/SplitviewViewController.h"
#include "core/mac/controllers/Reader/Book/CitationViewController.h"
#include "core/mac/controllers/Reader/Book/CopyURLViewController.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/Book/TOCScenes.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/mac/coordinators/Reader/TOCCoordinator.h"
#include "core/mac/coordinators/Reader/TOCMenuCoordinator.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/util/BookState.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/ViewerDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::filesystem::path tidepoolsBook = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000019.epub";
const std::filesystem::path harbours = LEXISHELF_RESOURCES_DIR "/demo-service/books/9780000000026.epub";

DependencyValues withDeviceStorage()
{
  auto values = DependencyValues::current();
  setAnonymousUserStore(values, DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
  setTovarinUserStore(values, DependencyKey<TovarinUserStorageEntityClient>::liveValue());
  return values;
}

BookPanelsCoordinator::Partners partners(const std::shared_ptr<BookState>& bookState,
                                         const std::shared_ptr<ViewerBookViewController>& viewer,
                                         const std::shared_ptr<BookViewModel>& bookViewModel)
{
  BookPanelsCoordinator::Partners partners;
  partners.bookState = bookState;
  partners.viewer = viewer;
  partners.bookViewModel = bookViewModel;
  return partners;
}

// Places the index panel in a window of its own, open or closed as asked, and writes
// down what it was asked.
class WindowPanels : public BookPanelsCoordinator {
public:
  using BookPanelsCoordinator::BookPanelsCoordinator;

  void setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController, const std::string& title,
                     bool open) override
  {
    calls.push_back("setIndexPanel " + title + (open ? " open" : " closed"));
    panel = viewController;
    window = make<NSWindow>(NSRect{{100, 40}, {342, 700}});
    window->setContentView(viewController->view());
    window->makeKeyAndOrderFront({});
    viewController->panelShown(open);
  }
  void toggleTOCPanel(bool open, bool animate) override
  {
    calls.push_back(std::string("toggleTOCPanel") + (open ? " open" : " closed") + (animate ? " animated" : ""));
  }

  std::vector<std::string> calls;
  std::shared_ptr<ShowPanelViewController> panel;
  std::shared_ptr<NSWindow> window;
};

// The holder of a viewer that is already open, for the book menu.
class OpenViewer : public LexivaneCoordinator {
public:
  OpenViewer(const std::shared_ptr<BookViewModel>& book, const std::shared_ptr<ViewerBookViewController>& viewer)
      : LexivaneCoordinator(book, nullptr, nullptr, nullptr, nullptr, nullptr)
  {
    lexivaneBookVC = viewer;
  }
};

// One reader: a demo book in the viewer with the reader's delegate, its state on this
// device, its panels, and the book menu over them.
struct Reader {
  Reader(ViewerBookFixture& framework, const std::filesystem::path& file, const std::string& name,
         std::optional<bool> showTOCOnOpen = std::nullopt)
  {
    auto book = framework.sideLoad(file, name);
    viewer = awaitTask(ViewerBookViewController::init(book));
    bookViewModel = std::make_shared<BookViewModel>(book);
    delegate = std::make_shared<BookReaderDelegate>(ReaderViewModel::make(bookViewModel, viewer, nullptr), viewer);
    viewer->setBookReaderDelegate(delegate);
    viewer->loadViewIfNeeded();
    ViewerTestHooks::resize(*viewer, 700, 600);
    bookState = std::make_shared<BookState>(book->id());
    if (showTOCOnOpen)
      bookState->setShowTOCOnOpen(*showTOCOnOpen);
    panels = std::make_shared<WindowPanels>(partners(bookState, viewer, bookViewModel));
    ReaderCoordinator::Arguments arguments;
    arguments.bookViewModel = bookViewModel;
    readerCoordinator = std::make_shared<ReaderCoordinator>(std::move(arguments));
    navBarCoordinator = std::make_shared<BookNavBarCoordinator>(bookState, viewer, bookViewModel, nullptr, delegate,
                                                                nullptr, readerCoordinator);
    lexivane = std::make_shared<OpenViewer>(bookViewModel, viewer);
    menuTarget = make<BookMenuViewController>(NSCoder{});
    setMenuPanels(panels);
  }
  void setMenuPanels(const std::shared_ptr<BookPanelsCoordinator>& shown)
  {
    BookMenuViewController::Collaborators collaborators;
    collaborators.readerCoordinator = readerCoordinator;
    collaborators.bookPanelsCoordinator = shown;
    collaborators.bookNavBarCoordinator = navBarCoordinator;
    collaborators.lexivaneCoordinator = lexivane;
    menuTarget->populate(collaborators);
  }

  void open()
  {
    panels->start({1000, 700}, "Lexishelf 1.0", false);
    viewer->viewWillAppear();
    viewer->viewDidAppear();
    settleToc();
  }

  std::shared_ptr<TOCCoordinator> toc() const { return panels->tocCoordinator; }
  std::shared_ptr<TOCViewController> panel() const { return toc()->tocViewController(); }
  // The shown rows as "title@level", the marked one with a star.
  std::vector<std::string> rows() const
  {
    std::vector<std::string> shown;
    auto outline = panel()->outlineView();
    for (long row = 0; row < outline->numberOfRows(); ++row) {
      auto entry = std::dynamic_pointer_cast<TOCViewController::TOCViewModel>(outline->item(row));
      shown.push_back(entry->title + "@" + std::to_string(entry->level) +
                      (panel()->markedCurrentPage() == entry ? "*" : ""));
    }
    return shown;
  }
  TOCViewController::Entry entry(const std::string& title) const
  {
    auto outline = panel()->outlineView();
    for (long row = 0; row < outline->numberOfRows(); ++row)
      if (auto shown = std::dynamic_pointer_cast<TOCViewController::TOCViewModel>(outline->item(row));
          shown->title == title)
        return shown;
    return nullptr;
  }
  void click(const std::string& title)
  {
    auto outline = panel()->outlineView();
    auto cell = std::dynamic_pointer_cast<TOCItemCellView>(outline->view(0, outline->row(entry(title)), true));
    cell->titleButton()->performClick({});
    // Only what is due now: the jump's one-second window stays open.
    VirtualScheduler::current().advance(0.01);
  }
  // Where the book's table of contents puts the entry, read from the book itself.
  JQBookLocation bookLocationOf(const std::string& title) const
  {
    auto collection = awaitTask(viewer->book()->loadTableOfContents());
    for (const auto& token : collection->tokens(1))
      if (collection->getTitle(token) == title)
        return *collection->getBookLocation(token);
    throw std::logic_error("no entry " + title);
  }

  std::shared_ptr<ViewerBookViewController> viewer;
  std::shared_ptr<BookReaderDelegate> delegate;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<BookState> bookState;
  std::shared_ptr<WindowPanels> panels;
  std::shared_ptr<ReaderCoordinator> readerCoordinator;
  std::shared_ptr<BookNavBarCoordinator> navBarCoordinator;
  std::shared_ptr<OpenViewer> lexivane;
  std::shared_ptr<BookMenuViewController> menuTarget;
};

class TOCInTheReader : public testing::Test {
protected:
  TOCInTheReader()
  {
    registerUIKitScenes();
    registerReaderPanelScenes();
    registerTOCScenes();
    registerReaderScenes();
  }
  ~TOCInTheReader() override { settleToc(); }

  DependencyScope scope{withDeviceStorage()};
  ViewerBookFixture framework;
};

using Rows = std::vector<std::string>;

TEST_F(TOCInTheReader, ThePanelIsInstalledOpenOrClosedAsTheBooksStateSays)
{
  struct Case {
    const char* what;
    std::optional<bool> stored;
    bool keepState;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"no stored state", std::nullopt, true, "setIndexPanel Table of Contents open"},
      {"stored true", true, true, "setIndexPanel Table of Contents open"},
      {"stored false", false, true, "setIndexPanel Table of Contents closed"},
      {"the book's state gone", true, false, "setIndexPanel Table of Contents closed"},
  };
  int n = 0;
  for (const auto& c : cases) {
    Reader reader(framework, tidepoolsBook, "state-" + std::to_string(n++) + ".epub", c.stored);
    if (!c.keepState) {
      reader.panels = std::make_shared<WindowPanels>(partners(nullptr, reader.viewer, reader.bookViewModel));
      reader.bookState.reset();
    }
    int ready = 0;
    reader.panels->start({1000, 700}, "Lexishelf 1.0", false);
    auto subscription = reader.toc()->tocReady.sink([&ready] { ++ready; });
    settleToc();
    EXPECT_EQ(reader.panels->calls, std::vector{c.expected}) << c.what;
    EXPECT_EQ(ready, 1) << c.what;
    EXPECT_EQ(reader.panels->panel, reader.panel()) << c.what;
  }
}

TEST_F(TOCInTheReader, TheSplitViewTakesThePanelOnItsLeadingSideAndTheMenuOpensIt)
{
  Reader reader(framework, tidepoolsBook, "split.epub", false);
  auto panels = std::make_shared<BookPanelsCoordinator>(partners(reader.bookState, reader.viewer, reader.bookViewModel));
  panels->setIndexPanel(nullptr, "Nothing", true);
  panels->toggleTOCPanel(true, false);
  auto host = panels->splitviewVC();
  EXPECT_EQ(host, panels->splitviewVC()) << "made once";
  host->loadViewIfNeeded();
  auto window = make<NSWindow>(NSRect{0, 0, 1200, 800});
  host->view()->setFrame({0, 0, 1200, 800});
  window->setContentView(host->view());
  window->makeKeyAndOrderFront({});
  host->configure(panels, reader.viewer, reader.bookState, NSColor::black(), NSColor::white(), 1200, 800);
  panels->start({1200, 800}, "Lexishelf 1.0", false);
  settleToc();

  auto panel = panels->tocCoordinator->tocViewController();
  auto split = host->splitView();
  EXPECT_EQ(panel->view()->superview(), split->panes().leftMovableView);
  EXPECT_TRUE(panel->headerView()->isHidden()) << "installed closed, as the book's state says";
  reader.setMenuPanels(panels);
  reader.menuTarget->perform(TOCCoordinator::tocTopLevelAction, std::any(std::shared_ptr<NSObject>()));
  VirtualScheduler::current().advance(0.35);
  EXPECT_FALSE(panel->headerView()->isHidden()) << "the book menu opens it";
  EXPECT_EQ(split->panes().leftPanelOuterView->frame().width(), split->lastIndexPanelVisibleSize());
}

TEST_F(TOCInTheReader, TheReadingPositionsEntryIsBoldWithItsChapterOpen)
{
  Reader reader(framework, tidepoolsBook, "tidepools.epub");
  const auto feeding = reader.bookLocationOf("Feeding");
  reader.viewer->navigate(feeding);
  reader.open();
  EXPECT_EQ(reader.toc()->lastLocation.value(), reader.viewer->currentLocation()) << "the viewer's arrival is followed";
  EXPECT_FALSE(reader.toc()->expandOnSync());
  ASSERT_NE(reader.panel()->markedCurrentPage(), nullptr);
  EXPECT_EQ(reader.panel()->markedCurrentPage()->title, "Feeding") << "opened down to the reader's entry";
  auto outline = reader.panel()->outlineView();
  auto cell = std::dynamic_pointer_cast<TOCItemCellView>(
      outline->view(0, outline->row(reader.panel()->markedCurrentPage()), true));
  EXPECT_FALSE(cell->currentPageLine()->isHidden());
  EXPECT_EQ(cell->currentPageLine()->toolTip(), "Current Page");

  // A jump from the panel moves the viewer; a later navigation inside a closed part
  // marks the part without opening it.
  reader.click("Part Two: The Residents");
  EXPECT_EQ(reader.viewer->currentLocation(), reader.entry("Part Two: The Residents")->location);
  EXPECT_EQ(reader.panel()->markedCurrentPage(), reader.entry("Part Two: The Residents"));
  const auto rowsBefore = reader.rows().size();
  VirtualScheduler::current().advance(1.1);
  reader.viewer->navigate(reader.bookLocationOf("A Short Checklist"));
  settleToc();
  EXPECT_EQ(reader.panel()->markedCurrentPage(), reader.entry("Part Three: Leaving It as You Found It"));
  EXPECT_EQ(reader.rows().size(), rowsBefore) << "the part stays closed";
}

TEST_F(TOCInTheReader, ScrollingIsNotFollowedForASecondAfterTheLatestJumpFromThePanel)
{
  Reader reader(framework, tidepoolsBook, "scroll.epub");
  reader.open();
  const auto part2 = *reader.entry("Part Two: The Residents")->location;
  const auto part3 = *reader.entry("Part Three: Leaving It as You Found It")->location;
  reader.click("Part Two: The Residents");
  EXPECT_EQ(reader.toc()->lastLocation.value(), part2) << "the jump's own navigation is followed";
  EXPECT_TRUE(reader.toc()->isPagelabelChange());

  VirtualScheduler::current().advance(0.6);
  reader.click("Part Two: The Residents");
  VirtualScheduler::current().advance(0.6);
  reader.delegate->didScroll(part3);
  EXPECT_EQ(reader.toc()->lastLocation.value(), part2) << "1.2 s after the first jump, 0.6 s after the second";
  VirtualScheduler::current().advance(0.41);
  reader.delegate->didScroll(part3);
  EXPECT_EQ(reader.toc()->lastLocation.value(), part3) << "a second after the latest jump";
  EXPECT_EQ(reader.panel()->markedCurrentPage(), reader.entry("Part Three: Leaving It as You Found It"));
  reader.delegate->didScroll(JQBookLocation());
  EXPECT_EQ(reader.toc()->lastLocation.value(), part3) << "empty places are left out";
}

TEST_F(TOCInTheReader, TheMainMenuListsTheEntriesOfTheWindowThatValidatesIt)
{
  Reader tides(framework, tidepoolsBook, "tides.epub");
  Reader ports(framework, harbours, "ports.epub");
  auto contents = std::make_shared<NSMenuItem>("Table of Contents", TOCCoordinator::tocTopLevelAction);
  contents->setSubmenu(std::make_shared<NSMenu>("Table of Contents"));
  auto titles = [&] {
    std::vector<std::string> shown;
    for (const auto& item : contents->submenu()->items())
      shown.push_back(item->title());
    return shown;
  };

  EXPECT_EQ(tides.menuTarget->validateMenuItem(*contents), false) << "no panels coordinator started";
  tides.panels->start({1000, 700}, "Lexishelf 1.0", false);
  EXPECT_EQ(tides.menuTarget->validateMenuItem(*contents), false) << "not loaded yet";
  EXPECT_TRUE(titles().empty());
  settleToc();
  ports.open();

  ASSERT_EQ(tides.menuTarget->validateMenuItem(*contents), true);
  ASSERT_EQ(tides.menuTarget->validateMenuItem(*contents), true);
  const auto tideTitles = titles();
  std::vector<std::string> expected;
  for (const auto& child : tides.toc()->tocItemViewModel()->children())
    expected.push_back(child->title());
  EXPECT_EQ(tideTitles, expected) << "rebuilt at each validation, each entry once";

  // An entry with sub-entries: its submenu starts with the go-to row and gets its
  // sub-entries at its own validation, once.
  auto part1 = contents->submenu()->item(std::string("Part One: Reading the Shore"));
  ASSERT_TRUE(part1 && part1->submenu());
  ASSERT_EQ(part1->submenu()->numberOfItems(), 1);
  EXPECT_EQ(part1->submenu()->item(0L)->title(), "Go to: Part One: Reading the Shore");
  EXPECT_EQ(tides.menuTarget->validateMenuItem(*part1), true);
  EXPECT_EQ(tides.menuTarget->validateMenuItem(*part1), true);
  std::vector<std::string> partRows;
  for (const auto& item : part1->submenu()->items())
    partRows.push_back(item->title());
  EXPECT_EQ(partRows, (std::vector<std::string>{"Go to: Part One: Reading the Shore",
                                                "Chapter 1: The Rhythm of the Tide", "Chapter 2: Zones of Life"}));

  // Choosing a row moves that window's viewer.
  auto chapter2 = part1->submenu()->item(std::string("Chapter 2: Zones of Life"));
  tides.menuTarget->perform(TOCCoordinator::tocSubLevelAction, std::any(std::shared_ptr<NSObject>(chapter2)));
  settleToc();
  EXPECT_EQ(tides.viewer->currentLocation(),
            std::any_cast<std::shared_ptr<TableOfContentsItemViewModel>>(chapter2->representedObject())->location());

  // The other window's target lists its own book.
  ASSERT_EQ(ports.menuTarget->validateMenuItem(*contents), true);
  EXPECT_NE(titles(), tideTitles);
  EXPECT_EQ(titles().size(), ports.toc()->tocItemViewModel()->children().size());

  // After teardown the item is disabled again.
  tides.panels->tearDown();
  EXPECT_EQ(tides.menuTarget->validateMenuItem(*contents), false);
  auto notAnEntry = std::make_shared<NSMenuItem>("Other", TOCCoordinator::tocSubLevelAction);
  EXPECT_EQ(ports.menuTarget->validateMenuItem(*notAnEntry), false);
  tides.menuTarget->perform(TOCCoordinator::tocTopLevelAction, std::any(std::shared_ptr<NSObject>(contents)));
  EXPECT_EQ(tides.panels->calls.back(), "toggleTOCPanel open animated");
}

TEST_F(TOCInTheReader, CitationAndCopyLinkOpenForTheLastPlaceEachClosingTheOther)
{
  Reader reader(framework, tidepoolsBook, "cite.epub");
  reader.open();
  reader.click("Part Two: The Residents");
  const auto place = reader.toc()->lastLocation.value();
  ASSERT_TRUE(place);

  bool copyShownFirst = false;
  bool copyClosedBeforeCitation = false;
  std::string citationText;
  ModalScripts::push([&](NSWindow& copyWindow) {
    copyShownFirst = copyWindow.isVisible() && reader.toc()->copyURLVC()->view()->window().get() == &copyWindow;
    ModalScripts::push([&, window = std::weak_ptr<NSWindow>(std::static_pointer_cast<NSWindow>(
                               copyWindow.shared_from_this()))](NSWindow& citationWindow) {
      auto copy = window.lock();
      copyClosedBeforeCitation = !copy || !copy->isVisible();
      citationText = reader.toc()->citationVC()->citationText()->stringValue();
      TestEvents::pressKey(citationWindow, NSKeyCode::escape);
    });
    reader.toc()->showCitations();
  });
  reader.toc()->showCopyURL();
  settleToc();
  EXPECT_TRUE(copyShownFirst);
  EXPECT_TRUE(copyClosedBeforeCitation);
  EXPECT_EQ(reader.toc()->copyURLVC()->url(), reader.bookViewModel->url(place));
  EXPECT_EQ(reader.toc()->copyURLVC()->pageLabel(), reader.toc()->currentPageLabel());
  EXPECT_EQ(citationText, reader.viewer->book()->attribution(place, JQAttributionFormatEnum::mla));
  EXPECT_FALSE(citationText.empty());
}

TEST_F(TOCInTheReader, TheBookOptionsMenuOpensUnderItsButtonWithTheFocusOnCitation)
{
  Reader reader(framework, tidepoolsBook, "menu.epub");
  reader.open();
  auto button = reader.panel()->popupMenuButton();
  const NSRect onScreen = button->window()->convertToScreen(button->superview()->convertTo(button->frame(), nullptr));

  for (int showing = 0; showing < 2; ++showing) {
    button->performClick({});
    settleToc();
    auto menu = reader.panel()->tocMenuCoordinator()->currentPopup();
    ASSERT_TRUE(menu);
    auto window = menu->windowController()->window();
    const NSRect menuFrame = window->frame();
    EXPECT_EQ(menuFrame.maxY(), onScreen.minY() - 4) << "its top just under the button";
    EXPECT_TRUE(menuFrame.minX() == onScreen.minX() || menuFrame.maxX() == onScreen.maxX())
        << "an edge on the button's";
    EXPECT_EQ(button->window()->frame().intersection(menuFrame), menuFrame) << "inside the reader's window";
    auto rows = reader.panel()->tocMenuCoordinator()->stackViewController()->itemVCs();
    ASSERT_EQ(rows.size(), 2u) << "never more than its two rows";
    auto citation = std::dynamic_pointer_cast<SingleButtonViewController>(rows[0]);
    EXPECT_EQ(citation->theButton()->title(), "Citation");
    EXPECT_EQ(window->firstResponder(), citation->theButton());
  }

  // A row closes the menu, then opens its popup for the last place.
  auto menuWindow = reader.panel()->tocMenuCoordinator()->currentPopup()->windowController()->window();
  bool menuClosedFirst = false;
  ModalScripts::push([&](NSWindow& copyWindow) {
    menuClosedFirst = !menuWindow->isVisible();
    TestEvents::pressKey(copyWindow, NSKeyCode::escape);
  });
  auto copyRow = std::dynamic_pointer_cast<SingleButtonViewController>(
      reader.panel()->tocMenuCoordinator()->stackViewController()->itemVCs()[1]);
  copyRow->theButton()->performClick({});
  settleToc();
  EXPECT_TRUE(menuClosedFirst);
  EXPECT_EQ(reader.toc()->currentPopup()->viewController(), nullptr) << "closed by Escape";
  EXPECT_EQ(reader.toc()->copyURLVC()->url(), reader.bookViewModel->url(reader.toc()->lastLocation.value()));
}

} // namespace
