#include "LibraryWithBooks.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/FlashcardDeckViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/analytics/AnalyticsLoggerType.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/testing/WindowFaults.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<MyWindow> readerWindow(const std::shared_ptr<WindowController>& manager)
{
  auto window = make<MyWindow>(NSRect{0, 0, 300, 200});
  window->setTabbingIdentifier("MyDocumentWindow");
  window->setWindowController(manager);
  window->setDelegate(manager);
  window->makeKeyAndOrderFront({});
  return window;
}

long count(const LogCapture& capture, const std::string& message)
{
  long found = 0;
  for (const auto& line : capture.lines())
    found += line.message.rfind(message, 0) == 0;
  return found;
}

class ExceptionEvents : public AnalyticsLoggerType {
public:
  int exceptions = 0;
  void setUserID(const std::string&) override {}
  void setUserProperty(const std::string&, const std::string&) override {}
  void logEvent(AnalyticsEvent event, const AnalyticsParameters&) override
  {
    exceptions += event == AnalyticsEvent::app_exception;
  }
  void setCrashContextString(const std::string&, const std::string&) override {}
  void setCrashContextBool(bool, const std::string&) override {}
  void logCrashMessage(CrashLogMessage) override {}
  void logCrashMessage(CrashLogMessage, const std::string&) override {}
  void logNonFatalException(const std::exception&) override {}
};

} // namespace

TEST(Closing, TheCloseButtonQuitsOnlyFromTheLibraryWindowsGroup)
{
  ApplicationRun run;
  run.launch();
  auto manager = ApplicationRun::manager();
  manager->confirmOnApplicationClose = true;
  auto alone = readerWindow(manager);
  ModalScripts::pressButton("No");
  manager->perform("redXCloseWindow:", std::shared_ptr<NSObject>(alone->contentView()));
  EXPECT_TRUE(ModalScripts::records().empty()) << "a reader window of its own does not quit";

  auto tab = readerWindow(manager);
  ApplicationRun::mainWindow()->addTabbedWindow(tab, NSWindowOrderingMode::above);
  manager->perform("redXCloseWindow:", std::shared_ptr<NSObject>(tab->contentView()));
  EXPECT_EQ(ModalScripts::records().size(), 1u) << "a tab of the library window's group asks to quit";
  EXPECT_EQ(run.harness.state(), ApplicationHarness::RunState::running) << "and the answer was No";

  EXPECT_TRUE(manager->windowShouldClose(*alone)) << "closed without an event: AppKit closes it";
  alone.reset();
  tab.reset();
  manager.reset();
  run.harness.quit();
}

TEST(Closing, AWindowThatRaisesWhileClosingIsTriedOnceMoreAndReported)
{
  auto events = std::make_shared<ExceptionEvents>();
  ApplicationRun run([events] { AnalyticsLogger::setActiveLogger(events); });
  run.launch();
  auto manager = ApplicationRun::manager();
  auto reader = readerWindow(manager);
  LogCapture capture;
  WindowFaults::raiseOnNextClose();
  manager->myWindowClose(reader);
  EXPECT_EQ(count(capture, "Caught an exception: "), 1);
  EXPECT_EQ(events->exceptions, 1);
  EXPECT_FALSE(reader->isVisible()) << "the second try closed it";
  EXPECT_EQ(NSApp->windows().size(), 1u);
  reader.reset();
  manager.reset();
  run.harness.quit();
}

namespace {

std::shared_ptr<NSWindow> windowShowing(const std::string& contentClass, const std::string& bookId)
{
  for (const auto& window : NSApp->windows()) {
    const auto content = window->contentViewController();
    if (auto reader = std::dynamic_pointer_cast<BookViewController>(content); reader && contentClass == "reader")
      if (reader->bookID() == bookId)
        return window;
    if (auto review = std::dynamic_pointer_cast<FlashcardReviewViewController>(content); review && contentClass == "review")
      if (review->bookViewModel->bookid() == bookId)
        return window;
    if (auto viewer = std::dynamic_pointer_cast<FigureViewerViewController>(content); viewer && contentClass == "figure")
      if (auto book = viewer->bookViewModel.lock(); book && book->bookid() == bookId)
        return window;
  }
  return nullptr;
}

// Two books, each with a reader, a review and a figure viewer; the reopen step has run.
void openTwoBooksWithEverything(const std::vector<std::shared_ptr<BookViewModel>>& books)
{
  auto manager = ApplicationRun::manager();
  manager->reopenedBooksFromLastSession = true;
  JQFlashcardDeckRecord record;
  record.title = "Deck";
  for (const auto& book : books) {
    library::open(book);
    manager->openFlashcardReview(book, FlashcardDeckViewModel::make(nullptr, record, {}, nullptr));
    manager->openFigureViewer(book, nullptr, nullptr, book->book(), std::nullopt, std::nullopt, "figure");
  }
}

} // namespace

TEST(Closing, ClosingAReaderTabForgetsTheBookStopsItsReaderAndKeepsItsFigures)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const std::vector books{library::book("978-1", "Tides"), library::book("978-2", "Harbour")};
  openTwoBooksWithEverything(books);
  ASSERT_EQ(library::ids(manager->bookOpenHistory), (std::vector<std::string>{"978-1", "978-2"}));
  ASSERT_EQ(manager->windowControllers.size(), 6u);
  ApplicationRun::advance(0);
  auto coordinator = library::reader("978-1")->readerCoordinator;

  windowShowing("reader", "978-1")->performCloseFromTab();

  EXPECT_FALSE(coordinator->lexivaneCoordinator->lexivaneBookVC) << "its reader stopped";
  EXPECT_FALSE(windowShowing("reader", "978-1"));
  EXPECT_FALSE(windowShowing("review", "978-1")) << "its review closes with it";
  EXPECT_TRUE(windowShowing("figure", "978-1")) << "its figure viewer stays";
  EXPECT_TRUE(windowShowing("reader", "978-2"));
  EXPECT_EQ(manager->windowControllers.size(), 4u);
  EXPECT_EQ(library::ids(manager->bookOpenHistory), std::vector<std::string>{"978-2"});
  coordinator.reset();
  manager.reset();
  run.harness.quit();
}

// Nothing of a closed reader outlives it: its window, its controller and views, down to
// the navigation bar's slider, whose bubble points back at the slider.
TEST(Closing, AClosedReaderLetsGoOfItsWindowControllersAndViews)
{
  for (const bool ownWindow : {false, true}) {
    SCOPED_TRACE(ownWindow ? "in a window of its own" : "as a tab");
    library::Run run;
    run.launch();
    library::start(run);
    auto manager = ApplicationRun::manager();
    manager->openBooksInNewWindow = ownWindow;
    library::open(library::book("978-1", "Tides"));
    ApplicationRun::advance(NavBarSlider::enableDelay);

    auto reader = library::reader("978-1");
    ASSERT_TRUE(reader);
    auto slider = reader->readerCoordinator->bookNavBarCoordinator->navBarVC()->bookLocationSlider();
    ASSERT_TRUE(slider && slider->currentPopup()) << "the slider is set up with its bubble";
    const std::weak_ptr<BookViewController> weakReader = reader;
    const std::weak_ptr<NSView> root = reader->view();
    const std::weak_ptr<NSWindow> window = windowShowing("reader", "978-1");
    const std::weak_ptr<NavBarSlider> weakSlider = slider;
    slider.reset();
    reader.reset();

    window.lock()->performCloseFromTab();
    ApplicationRun::advance(5);
    EXPECT_TRUE(weakSlider.expired()) << "the slider";
    EXPECT_TRUE(root.expired()) << "the reader's view";
    EXPECT_TRUE(weakReader.expired()) << "the reader's controller";
    if (ownWindow) {
      EXPECT_TRUE(window.expired()) << "its window";
    }
    EXPECT_EQ(NSApp->windows().size(), 1u) << "only the library's window";
    manager.reset();
    run.harness.quit();
  }
}

TEST(Closing, OnlyAClosedReaderForgetsABookClosedByTheFrameworksBook)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  manager->reopenedBooksFromLastSession = true;
  const auto tides = library::book("978-1", "Tides");
  manager->bookOpenHistory->addBook("978-1");
  manager->close(tides->book());
  EXPECT_EQ(library::ids(manager->bookOpenHistory), std::vector<std::string>{"978-1"}) << "no reader: kept";
  manager->close(tides);
  EXPECT_TRUE(library::ids(manager->bookOpenHistory).empty()) << "the model's close forgets it anyway";

  library::open(tides);
  manager->close(tides->book());
  EXPECT_FALSE(library::reader("978-1"));
  EXPECT_TRUE(library::ids(manager->bookOpenHistory).empty());
  manager.reset();
  run.harness.quit();
}

TEST(Closing, BooksThatLeaveTheListOrTheDeviceLoseTheirWindows)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const auto tides = library::book("978-1", "Tides");
  const auto harbour = library::book("978-2", "Harbour");
  openTwoBooksWithEverything({tides, harbour});
  auto booksInLicense = [&manager](std::optional<std::vector<std::shared_ptr<BookViewModel>>> books) {
    manager->libraryViewModel.lock()->_booksInLicense.onNext(std::move(books));
  };

  booksInLicense(std::nullopt);
  EXPECT_EQ(NSApp->windows().size(), 7u) << "no list yet: nothing closes";
  booksInLicense(std::vector{library::book("978-1", "Tides"), library::book("978-2", "Harbour", false)});
  for (const char* kind : {"reader", "review", "figure"}) {
    EXPECT_TRUE(windowShowing(kind, "978-1")) << kind;
    EXPECT_FALSE(windowShowing(kind, "978-2")) << kind << " of a book no longer on the device";
  }
  booksInLicense(std::vector<std::shared_ptr<BookViewModel>>{});
  EXPECT_EQ(NSApp->windows().size(), 1u) << "an empty list leaves the library window alone";
  EXPECT_TRUE(manager->windowControllers.empty());
  manager.reset();
  run.harness.quit();
}

TEST(Closing, CloseAllLeavesTheLibraryWindowAndForgetsWhatWasOpen)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  openTwoBooksWithEverything({library::book("978-1", "Tides"), library::book("978-2", "Harbour")});
  manager->closeAllButLibrary();
  EXPECT_EQ(NSApp->windows().size(), 1u);
  EXPECT_EQ(library::ids(manager->bookOpenHistory).size(), 2u) << "quitting or signing out keeps them";
  openTwoBooksWithEverything({library::book("978-1", "Tides")});
  WindowController::closeAllWindows();
  EXPECT_EQ(NSApp->windows().size(), 1u);
  EXPECT_TRUE(library::ids(manager->bookOpenHistory).empty());
  manager.reset();
  run.harness.quit();
}

TEST(Closing, TheKeyWindowIsRecordedOnlyOnceTheReopenStepHasRun)
{
  library::Run run;
  run.launch();
  library::start(run);
  auto manager = ApplicationRun::manager();
  const auto focus = [&manager] { return manager->bookOpenHistory->focusedItemISBN(); };
  manager->bookOpenEntity->setText("978-9", "BookOpenHistoryEntity_focusedItemISBN");
  library::open(library::book("978-1", "Tides"));
  EXPECT_EQ(focus(), "978-9") << "the last run's focus waits for the reopen step";
  EXPECT_EQ(library::reader("978-1")->panelFits(), 0);

  manager->reopenedBooksFromLastSession = true;
  ApplicationRun::mainWindow()->makeKeyAndOrderFront({});
  EXPECT_EQ(focus(), "");
  windowShowing("reader", "978-1")->makeKeyAndOrderFront({});
  EXPECT_EQ(focus(), "978-1");
  EXPECT_EQ(library::reader("978-1")->panelFits(), 1);
  manager.reset();
  run.harness.quit();
}
