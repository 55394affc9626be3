// Printing over the generated book with about 2,000 printed pages: a 50-page job from
// Print to the print panel (the page images made and fetched one by one), and one
// keystroke in the print page's to field over 2,000 labels. Each reports its plainest
// baseline, measured in the same run, and the ratio.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/Print/PercentBasedPrintViewController.h"
#include "core/mac/controllers/Reader/Print/PrintScenes.h"
#include "core/mac/coordinators/Reader/PrintCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/testing/PrintTarget.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQPageLabelCollection.h"
#include "platform/lexivane/content/JQPrintPageRecord.h"
#include "platform/foundation/URL.h"

#include "Baseline.h"
#include "BenchSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* labelsBookId = "9791000900002";

struct PrintedBook {
  PrintedBook() : bench(fixtureLibrary, "contents")
  {
    registerUIKitScenes();
    registerPrintScenes();
    book = LexivaneLibraryService().getBook(labelsBookId);
    if (!book)
      return;
    awaitVoid(book->download(nullptr));
    if (const auto pages = await(book->getPageLabels()))
      for (const auto& token : pages->tokens())
        labels.push_back(pages->getPageLabel(token));
    model = std::make_shared<BookViewModel>(book);
  }
  bool ready() const { return book && labels.size() > 1900; }

  BenchSession bench;
  std::shared_ptr<Book> book;
  std::shared_ptr<BookViewModel> model;
  std::vector<std::string> labels;
};

PrintedBook& fixture()
{
  static PrintedBook book;
  return book;
}

// Runs the main queue (and the workers' results) until the print panel has been shown.
void untilPanel(std::size_t jobsBefore)
{
  while (PrintTarget::jobs().size() == jobsBefore) {
    VirtualScheduler::current().runUntilIdle(1'000'000);
    if (PrintTarget::jobs().size() == jobsBefore)
      std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
}

void BM_FiftyPageJobToThePrintPanel(benchmark::State& state)
{
  auto& printed = fixture();
  if (!printed.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  PrintTarget::printToImages();
  auto coordinator = std::make_shared<PrintCoordinator>(printed.model, nullptr, PrintCoordinator::PageLabels{});
  const std::string& first = printed.labels[100];
  const std::string& last = printed.labels[149];
  for (auto _ : state) {
    PrintTarget::pressCancel();
    const auto before = PrintTarget::jobs().size();
    coordinator->printPages(first, last);
    untilPanel(before);
  }
  std::vector<std::filesystem::path> files;
  for (const auto& record : await(printed.book->getPrintData(first, last)))
    if (const auto url = URL::parse(record.url))
      files.emplace_back(url->path());
  runBaseline(state, [&] {
    std::size_t bytes = 0;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bytes += body.size();
    }
    benchmark::DoNotOptimize(bytes);
  });
}
BENCHMARK(BM_FiftyPageJobToThePrintPanel)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_KeystrokeInTheToFieldOver2000Labels(benchmark::State& state)
{
  auto& printed = fixture();
  if (!printed.ready()) {
    state.SkipWithError("the fixture book is missing (build the bench_fixtures target)");
    return;
  }
  auto storyboard = make<NSStoryboard>("Print");
  auto page = instantiateControllerOrFail<PercentBasedPrintViewController>(*storyboard);
  page->loadViewIfNeeded();
  auto coordinator = std::make_shared<PrintCoordinator>(printed.model, nullptr, PrintCoordinator::PageLabels{});
  const auto& labels = printed.labels;
  page->populate(std::nullopt, printed.model, coordinator, nullptr, labels);
  const auto field = page->toTextField();
  std::size_t n = 0;
  for (auto _ : state) {
    field->setStringValue(labels[(1000 + n++ * 37) % labels.size()]);
    page->toPagesChanged({});
  }
  std::size_t m = 0;
  runBaseline(state, [&] {
    // Both fields looked up, then the new index found: three scans of the labels.
    const std::string& typed = labels[(1000 + m++ * 37) % labels.size()];
    auto from = std::find(labels.begin(), labels.end(), labels.front());
    auto to = std::find(labels.begin(), labels.end(), typed);
    auto index = std::find(labels.begin(), labels.end(), typed);
    benchmark::DoNotOptimize(from);
    benchmark::DoNotOptimize(to);
    benchmark::DoNotOptimize(index);
  });
}
BENCHMARK(BM_KeystrokeInTheToFieldOver2000Labels)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
