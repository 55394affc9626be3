// The book model over the generated fixtures: the library's 2,000 book view models made
// and first shown, and the 1,000-entry table of contents loaded into both of its models
// with every row expanded. Each reports its plainest baseline, measured in the same
// run, and the ratio.
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/TOCItemViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"

#include "Baseline.h"
#include "BenchSession.h"

#include <benchmark/benchmark.h>


#include <filesystem>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";
constexpr const char* deepBookId = "9791000900001";

std::vector<std::shared_ptr<Book>> accountBooks()
{
  return await(LexivaneLibraryService().getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title));
}

// Made, shown once (the state read and the start of the cover load). The covers then
// load on workers; that wait is not timed, and ends before the next round.
void bookViewModelsMadeAndFirstShown(benchmark::State& state)
{
  installScheduler();
  BenchSession bench(fixtureLibrary, "reader");
  const auto books = accountBooks();
  if (books.size() != 2000)
    state.SkipWithError("the fixture library was not read");
  for (auto _ : state) {
    std::vector<std::shared_ptr<BookViewModel>> models;
    models.reserve(books.size());
    for (const auto& book : books) {
      models.push_back(std::make_shared<BookViewModel>(book));
      models.back()->setActive(true);
    }
    benchmark::DoNotOptimize(models.data());
    state.PauseTiming();
    const auto covered = [&] {
      return std::ranges::all_of(models, [](const auto& model) { return model->coverItem().value().has_value(); });
    };
    while (!covered()) {
      VirtualScheduler::current().runUntilIdle(100'000'000);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    models.clear();
    state.ResumeTiming();
  }
  struct Plain {
    std::string id;
    bool onDevice;
  };
  runBaseline(state, [&] {
    std::vector<Plain> plain;
    plain.reserve(books.size());
    for (const auto& book : books)
      plain.push_back({book->id(), book->isDownloaded()});
    benchmark::DoNotOptimize(plain.data());
  });
}
BENCHMARK(bookViewModelsMadeAndFirstShown)->UseRealTime()->Unit(benchmark::kMillisecond);

std::size_t expandAll(const std::shared_ptr<TableOfContentsItemViewModel>& item)
{
  std::size_t count = 1;
  for (const auto& child : item->children())
    count += expandAll(child);
  return count;
}

// The table is read from the book's package once, before timing, as the framework keeps
// it for the book; each iteration builds both models over it and expands every row.
void longTableOfContentsInBothModels(benchmark::State& state)
{
  installScheduler();
  BenchSession bench(fixtureLibrary, "contents");
  const auto book = LexivaneLibraryService().getBook(deepBookId);
  if (!book)
    state.SkipWithError("the long table of contents is missing");
  awaitVoid(book->download(nullptr));
  const auto collection = await(book->loadTableOfContents());
  for (auto _ : state) {
    const auto first = TableOfContentsViewModel::make(book);
    const auto second = TableOfContentsViewModel2::make(book);
    runUntilFinished(spawn([](std::shared_ptr<TableOfContentsViewModel2> model) -> Task<> {
      co_await model->loadTOCIfNeeded();
    }, second));
    while (first->_isLoading.value() || !first->_rootItem.value())
      VirtualScheduler::current().runUntilIdle(1'000'000);
    const auto entries = expandAll(first->_rootItem.value());
    const auto rows = second->dataHandler.visibleItems(TOCExpandedCollapsedState::none);
    if (entries != 1001 || rows.size() != 1000)
      state.SkipWithError("not every row was expanded");
  }
  runBaseline(state, [&] {
    std::vector<std::string> titles;
    titles.reserve(1000);
    std::function<void(const JQTableOfContentsToken&)> visit = [&](const JQTableOfContentsToken& token) {
      for (const auto& child : collection->getChildren(token)) {
        titles.push_back(collection->getTitle(child).value_or(""));
        visit(child);
      }
    };
    visit(JQTableOfContentsToken::initWithId(0));
    benchmark::DoNotOptimize(titles.data());
  });
}
BENCHMARK(longTableOfContentsInBothModels)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
