// The reader's navigation bar over the generated book with about 2,000 printed pages
// and 1,000 labelled headings: the merged page-label list, one scroll report reaching
// the bar, and one drag step of the slider reaching the bubble's text. Each reports
// its plainest baseline, measured in the same run, and the ratio.
#include "core/mac/controllers/Reader/NavBar/NavBarScenes.h"
#include "core/mac/controllers/Reader/NavBar/NavBarSlider.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/coordinators/Reader/PageLabelsCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/shared/viewmodels/BookReaderDelegate.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ReaderViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"

#include "Baseline.h"
#include "BenchSession.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* labelsBookId = "9791000900002";

using PageLabels = PageLabelsCoordinator::PageLabels;

// The fixture book on the device: its own page list and its table of contents, read once.
struct LabelledBook {
  LabelledBook() : bench(fixtureLibrary, "contents")
  {
    registerUIKitScenes();
    registerNavBarScenes();
    book = LexivaneLibraryService().getBook(labelsBookId);
    if (!book)
      return;
    awaitVoid(book->download(nullptr));
    const auto contents = await(book->loadTableOfContents());
    root = std::make_shared<TableOfContentsItemViewModel>(contents, JQTableOfContentsToken::initWithId(0));
    const auto pages = await(book->getPageLabels());
    if (pages)
      for (const auto& token : pages->tokens())
        loaded.emplace_back(pages->getPageLabel(token), pages->getBookLocation(token));
    model = std::make_shared<BookViewModel>(book);
  }
  bool ready() const { return root && loaded.size() > 1900; }

  BenchSession bench;
  std::shared_ptr<Book> book;
  std::shared_ptr<BookViewModel> model;
  std::shared_ptr<TableOfContentsItemViewModel> root;
  PageLabels loaded;
};

LabelledBook& fixture()
{
  static LabelledBook book;
  return book;
}

void BM_MergedPageLabels(benchmark::State& state)
{
  auto& fixtureBook = fixture();
  if (!fixtureBook.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  auto coordinator = std::make_shared<PageLabelsCoordinator>(fixtureBook.model);
  coordinator->pageLabelsFromLoad = fixtureBook.loaded;
  std::size_t count = 0;
  auto watch = coordinator->pageLabels.sink([&](const PageLabels& labels) { count = labels.size(); });
  for (auto _ : state) {
    coordinator->updatePageLabels(fixtureBook.root);
    benchmark::DoNotOptimize(count);
  }
  state.counters["labels"] = double(count);
  // The plainest list: the loaded one sent as it came.
  runBaseline(state, [&] {
    coordinator->pageLabels.send(fixtureBook.loaded);
    benchmark::DoNotOptimize(count);
  });
}
BENCHMARK(BM_MergedPageLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The merged list, as the reader hands it to the bar.
PageLabels mergedLabels(LabelledBook& fixtureBook)
{
  auto coordinator = std::make_shared<PageLabelsCoordinator>(fixtureBook.model);
  coordinator->pageLabelsFromLoad = fixtureBook.loaded;
  coordinator->updatePageLabels(fixtureBook.root);
  return coordinator->pageLabels.value();
}

void BM_ScrollReportReachesTheBar(benchmark::State& state)
{
  auto& fixtureBook = fixture();
  if (!fixtureBook.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  const auto labels = mergedLabels(fixtureBook);
  auto window = make<NSWindow>(NSRect{0, 0, 900, 44});
  auto bar = make<NavBarViewController>(NSCoder{});
  window->setContentView(bar->view());
  bar->populate(nullptr, nullptr, fixtureBook.model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  bar->updatePageLabels(labels);
  // Places through the second half of the book, where the walk is longest.
  std::vector<JQBookLocation> places;
  for (std::size_t i = labels.size() / 2; i < labels.size(); i += 7)
    if (labels[i].second)
      places.push_back(*labels[i].second);
  std::size_t next = 0;
  for (auto _ : state) {
    bar->updateLocation(places[next]);
    next = (next + 1) % places.size();
  }
  // The plainest walk: the first label at or after the place.
  next = 0;
  runBaseline(state, [&] {
    std::size_t found = 0;
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i].second && labels[i].second->compare(places[next]) != 0) {
        found = i;
        break;
      }
    benchmark::DoNotOptimize(found);
    next = (next + 1) % places.size();
  });
}
BENCHMARK(BM_ScrollReportReachesTheBar)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DragStepReachesTheBubble(benchmark::State& state)
{
  auto& fixtureBook = fixture();
  if (!fixtureBook.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  auto viewer = await(ViewerBookViewController::init(fixtureBook.book));
  auto reader = ReaderViewModel::make(fixtureBook.model, viewer, nullptr);
  auto delegate = std::make_shared<BookReaderDelegate>(reader, viewer);
  viewer->setBookReaderDelegate(delegate);
  auto window = make<NSWindow>(NSRect{0, 0, 900, 700});
  auto bar = make<NavBarViewController>(NSCoder{});
  window->setContentView(bar->view());
  window->makeKeyAndOrderFront({});
  bar->populate(viewer, delegate, fixtureBook.model, reader, nullptr, nullptr, nullptr, nullptr, nullptr);
  delegate->hideLoadingIndicator();
  VirtualScheduler::current().advance(NavBarSlider::enableDelay);
  VirtualScheduler::current().runUntilIdle();
  const auto slider = bar->bookLocationSlider();
  slider->scrubbing.accept(true);
  slider->scrubberReleased.accept(false);
  const auto& items = reader->pageLabels();
  if (!items || items->size() < 1900) {
    state.SkipWithError("the reader has not read the book's page labels");
    return;
  }
  std::vector<double> steps;
  for (int i = 0; i < 400; ++i)
    steps.push_back(double(i) / 400);
  std::size_t next = 0;
  for (auto _ : state) {
    slider->setDoubleValue(steps[next]);
    slider->publishValue();
    next = (next + 1) % steps.size();
  }
  state.counters["bubble_chars"] = double(slider->currentlyShowingTooltip().size());
  // The plainest way to the same text: the entry under the value, its two texts joined.
  next = 0;
  runBaseline(state, [&] {
    const auto n = items->size();
    const auto& item = (*items)[std::min(n - 1, std::size_t(double(n) * steps[next]))];
    auto text = item.chapterTitle() + " | Page " + item.label();
    benchmark::DoNotOptimize(text);
    next = (next + 1) % steps.size();
  });
  slider->scrubbing.accept(false);
}
BENCHMARK(BM_DragStepReachesTheBubble)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
