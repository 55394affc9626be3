// Opening a book in the reader: the large demo book, in a run of the whole application
// signed in to the shipped demo service, from its reader coordinator's start() to the
// wired reader with the book's settings and page labels loaded. The baseline is the
// viewer's own open of the same book at the same size; the difference is what the
// reader session adds ("adds_ms"). Each open is cold: the book's content is read again.
// The reader restores the contents and the workbook it was left with.
#include "Baseline.h"
#include "BenchApplication.h"

#include "core/mac/app/PrepareApplication.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/coordinators/Reader/BookPanelsCoordinator.h"
#include "core/mac/coordinators/Reader/LexivaneCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/mac/util/BookState.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/lexivane/books/JQBook.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/lexivane/viewer/testing/ViewerTestHooks.h"
#include "support/app/ApplicationHarness.h"
#include "support/app/LiveClients.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* largeBookId = "9780000000057";
// Virtual seconds between two looks at the reader while it opens.
constexpr double step = 0.01;

void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

double since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The application signed in as robin, with the large demo book on the device.
struct SignedInApplication {
  SignedInApplication()
  {
    book = signInWithBookOnDevice(
        harness, std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service", "robin", largeBookId);
    if (!book)
      return;
  }
  // One run for every repetition: a second run in the same process cannot download.

  DependencyScope clients{liveClients()};
  ApplicationHarness harness{[] {
    prepareApplication();
    UserDefaults::standard().set(DefaultsValue(true), "DefaultEPUBPromptShown");
  }};
  std::shared_ptr<BookViewModel> book;
};

void dropContent(const BookViewModel& book) { std::dynamic_pointer_cast<JQBook>(book.book())->dropContent(); }

// The book's reader once it is wired and has its page labels; none before.
std::shared_ptr<ReaderCoordinator> wiredReader(BookViewModel& book)
{
  const auto controller = WindowController::shared()->bookViewControllerForBookID(book.bookid());
  const auto coordinator = controller ? controller->readerCoordinator : nullptr;
  if (!coordinator || !coordinator->bookPanelsCoordinator)
    return nullptr;
  const auto reader = coordinator->readerViewModel.lock();
  if (!reader || (book.hasPageLabels() && !reader->pageLabels()))
    return nullptr;
  return coordinator;
}

SignedInApplication& signedInApplication()
{
  static auto* application = new SignedInApplication; // ends with the process
  return *application;
}

// The baseline: the viewer alone opening the book, its text read again, and laid out at
// the reader's size (and its first page drawn, when asked); its time in seconds.
double viewerAlone(const BookViewModel& book, NSSize size, bool drawn)
{
  dropContent(book);
  const auto start = std::chrono::steady_clock::now();
  auto opening = spawn([](std::shared_ptr<Book> opened) { return ViewerBookViewController::init(opened); },
                       book.book());
  while (!opening.isFinished())
    advance(step);
  const auto viewer = opening.result();
  viewer->loadViewIfNeeded();
  ViewerTestHooks::resize(*viewer, size.width, size.height);
  viewer->viewWillAppear();
  viewer->viewDidAppear();
  advance(0);
  if (drawn)
    benchmark::DoNotOptimize(ViewerTestHooks::capture(*viewer).width());
  return since(start);
}

void openTheLargeBookInTheReader(benchmark::State& state)
{
  const auto& book = signedInApplication().book;
  if (!book || !book->book()->isDownloaded()) {
    state.SkipWithError("the large demo book did not download");
    return;
  }
  BookState left(largeBookId);
  left.setShowTOCOnOpen(true);
  left.setInt(1, left.openPanelKey);
  const auto manager = WindowController::shared();
  double ours = 0;
  double baseline = 0;
  NSSize viewerSize{};
  for (auto _ : state) {
    dropContent(*book);
    // A delayed open fills the window first and starts the reader 2 s later.
    manager->internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, true);
    advance(2.0 - step);
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<ReaderCoordinator> reader;
    for (int looks = 0; !reader && looks < 1000; ++looks) {
      advance(step);
      reader = wiredReader(*book);
    }
    const double opened = since(start);
    state.SetIterationTime(opened);
    ours += opened;
    if (!reader || reader->bookPanelsCoordinator->trailingPanelType() != TrailingPanelType::workbook ||
        reader->bookPanelsCoordinator->tocVisible.value() != std::optional(true)) {
      state.SkipWithError("the reader was not wired with its panels");
      return;
    }
    viewerSize = reader->lexivaneBookVC.lock()->view()->bounds().size;
    manager->close(book);
    advance(0);
    baseline += viewerAlone(*book, viewerSize, false);
  }
  reportBaseline(state, baseline);
  state.counters["adds_ms"] = benchmark::Counter((ours - baseline) * 1000, benchmark::Counter::kAvgIterations);
  state.counters["page_labels"] = book->hasPageLabels();
}
BENCHMARK(openTheLargeBookInTheReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A downloaded book opened from the library as its card's click opens it, to its first
// page drawn in the reader window (the window painted as the screen would). The
// baseline is the viewer alone opening the same book and drawing its first page at the
// same size. The book's text is read again each time.
void openFromTheLibraryToTheFirstPage(benchmark::State& state)
{
  const auto& book = signedInApplication().book;
  if (!book || !book->book()->isDownloaded()) {
    state.SkipWithError("the large demo book did not download");
    return;
  }
  const auto manager = WindowController::shared();
  double baseline = 0;
  for (auto _ : state) {
    dropContent(*book);
    const auto start = std::chrono::steady_clock::now();
    manager->libraryCoordinator->openOrDownloadBook(book);
    std::shared_ptr<ViewerBookViewController> viewer;
    for (int looks = 0; !viewer && looks < 1000; ++looks) {
      advance(step);
      const auto controller = manager->bookViewControllerForBookID(book->bookid());
      const auto reader = controller ? controller->readerCoordinator : nullptr;
      const auto shown = reader ? reader->lexivaneBookVC.lock() : nullptr;
      if (shown && shown->currentLocation())
        viewer = shown;
    }
    if (!viewer || !viewer->view()->window()) {
      state.SkipWithError("the reader showed no page");
      return;
    }
    benchmark::DoNotOptimize(FrameCapture::of(*viewer->view()->window()).width());
    state.SetIterationTime(since(start));
    const auto size = viewer->view()->bounds().size;
    viewer.reset();
    manager->close(book);
    advance(0);
    baseline += viewerAlone(*book, size, true);
  }
  reportBaseline(state, baseline);
}
BENCHMARK(openFromTheLibraryToTheFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
