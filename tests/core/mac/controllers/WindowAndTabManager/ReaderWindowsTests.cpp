#include "LibraryWithBooks.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindowTabGroup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::shared_ptr<NSWindow> windowOf(const std::shared_ptr<NSViewController>& controller)
{
  return controller ? controller->view()->window() : nullptr;
}

template <class Content>
std::vector<std::shared_ptr<Content>> shown()
{
  std::vector<std::shared_ptr<Content>> found;
  for (const auto& window : NSApp->windows())
    if (auto content = std::dynamic_pointer_cast<Content>(window->contentViewController()))
      found.push_back(content);
  return found;
}

void openFigure(const std::shared_ptr<BookViewModel>& book)
{
  ApplicationRun::manager()->openFigureViewer(book, nullptr, nullptr, book->book(), std::nullopt, "images/f1.png",
                                              "A tide table");
}

// Wholly inside the main screen's visible frame, and as far from its left edge as from
// its right.
void expectCentredOnTheScreen(const NSWindow& window)
{
  const NSRect visible = NSScreen::main()->visibleFrame();
  const NSRect frame = window.frame();
  EXPECT_EQ(visible.intersection(frame), frame) << "on the screen";
  EXPECT_NEAR(frame.minX() - visible.minX(), visible.maxX() - frame.maxX(), 1) << "centred";
}

std::shared_ptr<FlashcardDeckViewModel> deck(const std::string& title)
{
  JQFlashcardDeckRecord record;
  record.title = title;
  return FlashcardDeckViewModel::make(nullptr, record, {}, nullptr);
}

} // namespace

TEST(ReaderWindows, ABookOpensAsATabWithItsTitleOrAloneAsThePreferenceSays)
{
  for (const bool ownWindow : {false, true}) {
    library::Run run;
    run.launch();
    library::start(run);
    auto manager = ApplicationRun::manager();
    manager->openBooksInNewWindow = ownWindow;
    library::open(library::book("978-1", "The Book of Tides"));

    auto reader = library::reader("978-1");
    ASSERT_TRUE(reader);
    auto window = windowOf(reader);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), "The Book of Tides");
    EXPECT_EQ(window->accessibilityTitle(), "The Book of Tides");
    EXPECT_EQ(window->windowController(), manager) << "every window leads back to the window manager";
    EXPECT_EQ(window->tabbingIdentifier(), "MyDocumentWindow");
    EXPECT_EQ(window->tabGroup() == ApplicationRun::mainWindow()->tabGroup(), !ownWindow);
    if (ownWindow) {
      // Both panels at their narrowest and a page of print between them, as the screen allows.
      const NSRect visible = NSScreen::main()->visibleFrame();
      EXPECT_EQ(window->contentRect(window->frame()).width(), std::min<CGFloat>(1406, visible.width()));
      expectCentredOnTheScreen(*window);
    }
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(manager->windowControllers.size(), 1u);
    EXPECT_FALSE(reader->readerCoordinator->lexivaneCoordinator) << "the reader starts on a later turn";
    ApplicationRun::advance(0);
    EXPECT_TRUE(reader->readerCoordinator->lexivaneCoordinator);
    window.reset();
    reader.reset();
    manager.reset();
    run.harness.quit();
  }
}

TEST(ReaderWindows, EachBookHasOneReaderThatLaterRequestsNavigate)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  library::open(library::book("978-1", "The Book of Tides"));
  library::open(library::book("978-2", "Annals of the Harbour"));
  const auto first = library::reader("978-1");
  ASSERT_TRUE(first);
  EXPECT_FALSE(windowOf(first)->isKeyWindow());

  const JQBookLocation location("978-1", 3, "ch3", 120);
  manager->internalOpenBook(library::book("978-1", "The Book of Tides"), nullptr, location, "tide",
                            TrailingPanelType::search, false);

  EXPECT_EQ(manager->windowControllers.size(), 2u) << "a second model of the same book finds its window";
  EXPECT_EQ(shown<BookViewController>().size(), 2u);
  EXPECT_TRUE(windowOf(first)->isKeyWindow());
  ASSERT_EQ(first->openRequests().size(), 1u);
  EXPECT_EQ(first->openRequests()[0].location->getCFI(), location.getCFI());
  EXPECT_EQ(first->openRequests()[0].searchQuery, "tide");
  EXPECT_EQ(first->openRequests()[0].panelType, TrailingPanelType::search);
  manager.reset();
  run.harness.quit();
}

TEST(ReaderWindows, ABookNotOnTheDeviceChangesNothing)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const auto cloudBook = library::book("978-9", "In the Cloud", false);
  library::open(cloudBook);
  manager->openFlashcardReview(cloudBook, deck("Tides"));
  EXPECT_EQ(NSApp->windows().size(), 1u);
  EXPECT_TRUE(manager->windowControllers.empty());
  EXPECT_EQ(manager->recentlyOpenedSubMenu->numberOfItems(), 3);
  EXPECT_TRUE(library::ids(manager->bookRecentHistory).empty());
  manager.reset();
  run.harness.quit();
}

TEST(ReaderWindows, OpenRecentKeepsTwentyBooksNewestFirst)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  manager->openBooksInNewWindow = true;
  for (int index = 1; index <= 21; ++index)
    library::open(library::book("id-" + std::to_string(index), "Book " + std::to_string(index)));

  auto titles = library::recentTitles();
  ASSERT_EQ(titles.size(), 23u);
  EXPECT_EQ(titles.front(), "Book 21");
  EXPECT_EQ(titles[19], "Book 2");
  EXPECT_EQ(titles[20], "") << "the fixed items stay last";
  EXPECT_EQ(titles.back(), "Clear Menu");
  const auto recent = library::ids(manager->bookRecentHistory);
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "id-1"), 0) << "the oldest leaves the history too";
  EXPECT_EQ(recent.size(), 20u);

  library::open(library::book("id-5", "Book 5"));
  titles = library::recentTitles();
  EXPECT_EQ(titles.size(), 23u);
  EXPECT_EQ(titles.front(), "Book 5");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Book 5"), 1);
  EXPECT_TRUE(library::ids(manager->bookOpenHistory).empty()) << "nothing is recorded open before the reopen step";
  manager.reset();
  run.harness.quit();
}

TEST(ReaderWindows, ADelayedReaderStartsTwoSecondsAfterItsWindowIsFilled)
{
  library::Run run;
  run.launch();
  library::start(run);
  library::open(library::book("978-1", "The Book of Tides"), true);
  auto coordinator = library::reader("978-1")->readerCoordinator;
  ApplicationRun::advance(1.99);
  EXPECT_FALSE(coordinator->lexivaneCoordinator);
  ApplicationRun::advance(0.02);
  EXPECT_TRUE(coordinator->lexivaneCoordinator);

  library::open(library::book("978-2", "Annals of the Harbour"), true);
  coordinator = library::reader("978-2")->readerCoordinator;
  ApplicationRun::manager()->close(library::book("978-2", ""));
  ApplicationRun::advance(3);
  EXPECT_FALSE(coordinator->lexivaneCoordinator) << "a reader closed before its start never starts";
  coordinator.reset();
  run.harness.quit();
}

TEST(ReaderWindows, AReviewHasOneWindowInFrontOfItsReader)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const auto tides = library::book("978-1", "The Book of Tides");
  manager->openFlashcardReview(tides, deck("Tides"));

  ASSERT_TRUE(library::reader("978-1")) << "the reader opens first";
  auto reviews = shown<FlashcardReviewViewController>();
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(windowOf(reviews[0])->title(), "Flashcards - The Book of Tides");
  EXPECT_EQ(reviews[0]->deckTitleLabel->stringValue(), "Tides");

  manager->openFlashcardReview(tides, deck("Currents"));
  reviews = shown<FlashcardReviewViewController>();
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0]->flashcardDeckViewModel->deck.title, "Currents");
  EXPECT_EQ(manager->windowControllers.size(), 2u);

  manager->close(library::reader("978-1")->bookViewModel);
  EXPECT_TRUE(shown<FlashcardReviewViewController>().empty()) << "closing the book closes its review";
  manager->openFlashcardReview(tides, deck("Tides"));
  windowOf(library::reader("978-1"))->performClose({}); // closed without an event: AppKit closes it
  manager->closeFlashcardReview(tides);
  EXPECT_TRUE(library::reader("978-1")) << "leaving the review brings a reader back";
  EXPECT_TRUE(shown<FlashcardReviewViewController>().empty());
  manager.reset();
  run.harness.quit();
}

namespace {

// The titles of the main window's tabs, left to right.
std::vector<std::string> tabTitles()
{
  std::vector<std::string> titles;
  if (const auto tabs = ApplicationRun::mainWindow()->tabbedWindows())
    for (const auto& window : *tabs)
      titles.push_back(window->title());
  return titles;
}

} // namespace

TEST(ReaderWindows, NewTabsStandAfterTheLastTabWhicheverIsInFront)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  manager->openFigureViewerInNewWindow = false;
  const std::string library = ApplicationRun::mainWindow()->title();
  library::open(library::book("978-1", "The Book of Tides"));
  library::open(library::book("978-2", "Annals of the Harbour"));
  EXPECT_EQ(tabTitles(), (std::vector<std::string>{library, "The Book of Tides", "Annals of the Harbour"}))
      << "the second book after the first";

  // From the library's tab, as a side-loaded or linked book opens, and from a middle tab.
  ApplicationRun::mainWindow()->makeKeyAndOrderFront({});
  library::open(library::book("978-3", "Charts of the Bay"));
  windowOf(library::reader("978-1"))->makeKeyAndOrderFront({});
  openFigure(library::book("978-1", "The Book of Tides"));
  manager->openFlashcardReview(library::book("978-2", "Annals of the Harbour"), deck("Harbour"));
  const auto titles = tabTitles();
  ASSERT_EQ(titles.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4),
            (std::vector<std::string>{library, "The Book of Tides", "Annals of the Harbour", "Charts of the Bay"}));
  EXPECT_EQ(titles.back(), "Flashcards - Annals of the Harbour") << "the review after the figure viewer";
  const auto figure = windowOf(shown<FigureViewerViewController>().front());
  EXPECT_EQ(ApplicationRun::mainWindow()->tabbedWindows()->at(4).get(), figure.get())
      << "the figure viewer after the books";
  manager.reset();
  run.harness.quit();
}

TEST(ReaderWindows, FigureViewersOpenOneMorePerCallAloneOrAsTabs)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const auto tides = library::book("978-1", "The Book of Tides");
  openFigure(tides);
  openFigure(tides);
  auto viewers = shown<FigureViewerViewController>();
  ASSERT_EQ(viewers.size(), 2u);
  auto window = windowOf(viewers[0]);
  EXPECT_TRUE(window->styleMask().contains(NSWindowStyleMask::fullSizeContentView));
  EXPECT_EQ(window->titleVisibility(), NSWindowTitleVisibility::hidden);
  EXPECT_EQ(window->minSize().width, 250);
  EXPECT_EQ(window->minSize().height, 250);
  EXPECT_NE(window->tabGroup(), ApplicationRun::mainWindow()->tabGroup());
  expectCentredOnTheScreen(*window);
  ApplicationRun::advance(0.5);
  EXPECT_EQ(window->title(), "Figure in book: The Book of Tides") << "the viewer titles its window (no such image)";

  manager->openFigureViewerInNewWindow = false;
  openFigure(tides);
  viewers = shown<FigureViewerViewController>();
  ASSERT_EQ(viewers.size(), 3u);
  EXPECT_EQ(windowOf(viewers.back())->tabGroup(), ApplicationRun::mainWindow()->tabGroup());
  EXPECT_EQ(manager->windowControllers.size(), 3u);
  window.reset();
  viewers.clear();
  manager.reset();
  run.harness.quit();
}
