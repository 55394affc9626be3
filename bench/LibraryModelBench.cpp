// The library model over the generated 2,000-book library: the list published after a
// finished update, the first time (every book view model made) and again (all of them
// reused), and a title search over it. Each reports its plainest baseline, measured in
// the same run, and the ratio.
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLibraryFilterEnum.h"
#include "platform/lexivane/library/JQLibrarySortOrderEnum.h"
#include "platform/reactive/operators/Just.h"

#include "Baseline.h"
#include "BenchSession.h"

#include <benchmark/benchmark.h>


#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

const std::filesystem::path fixtureLibrary = std::filesystem::path(LEXISHELF_FIXTURES_DIR) / "library";

std::shared_ptr<LibraryViewModel_V2> makeLibrary()
{
  return std::make_shared<LibraryViewModel_V2>(Observable<bool>::just(false),
                                               Observable<std::shared_ptr<JQLink>>::just(nullptr));
}

// Runs the main queue, waiting for worker results, until `done` holds.
template <class Done>
void runUntil(Done done)
{
  while (!done()) {
    if (!VirtualScheduler::current().runNext())
      std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
}

void drain()
{
  for (int round = 0; round < 50; ++round) {
    VirtualScheduler::current().runUntilIdle(100'000'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One update: untimed until the refresh has ended, then timed until the rebuilt list
// reaches the shelves.
void updateThenPublish(benchmark::State& state, LibraryViewModel_V2& library, bool timed = true)
{
  std::size_t published = 0;
  bool refreshing = true;
  Cancellables watching;
  watching.push_back(library._myLibraryBooks.sink([&](const std::optional<LibraryViewModel_V2::BookList>& books) {
    if (books && !refreshing)
      published = books->size();
  }));
  watching.push_back(library.updateAction.executing().sink([&](bool executing) {
    if (!executing && refreshing) {
      refreshing = false;
      if (timed)
        state.ResumeTiming();
    }
  }));
  if (timed)
    state.PauseTiming();
  refreshing = true;
  library.updateAction.execute();
  runUntil([&] { return published > 0; });
  if (timed)
    state.PauseTiming();
  if (published != 2000)
    state.SkipWithError("the fixture library was not published whole");
  drain();
  if (timed)
    state.ResumeTiming();
}

struct PlainBook {
  std::string id;
  std::string title;
};

std::vector<PlainBook> plainSortedList()
{
  auto books =
      await(LexivaneLibraryService().getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::lastOpened));
  std::vector<PlainBook> plain;
  plain.reserve(books.size());
  for (const auto& book : books)
    plain.push_back({book->id(), book->title()});
  return plain;
}

void libraryPublishedAfterUpdateFirstTime(benchmark::State& state)
{
  installScheduler();
  BenchSession bench(fixtureLibrary, "reader");
  // The framework reads each book's package once per data folder and keeps it; that is
  // done here, as for the baseline, so that every iteration times the model alone.
  benchmark::DoNotOptimize(plainSortedList().data());
  for (auto _ : state) {
    state.PauseTiming();
    auto library = makeLibrary();
    library->onLicenseUpdated = [] {};
    state.ResumeTiming();
    updateThenPublish(state, *library);
    state.PauseTiming();
    library.reset();
    drain();
    state.ResumeTiming();
  }
  runBaseline(state, [] { benchmark::DoNotOptimize(plainSortedList().data()); });
}
BENCHMARK(libraryPublishedAfterUpdateFirstTime)->UseRealTime()->Unit(benchmark::kMillisecond);

void libraryPublishedAfterUpdateReused(benchmark::State& state)
{
  installScheduler();
  BenchSession bench(fixtureLibrary, "reader");
  auto library = makeLibrary();
  library->onLicenseUpdated = [] {};
  updateThenPublish(state, *library, false);
  for (auto _ : state)
    updateThenPublish(state, *library);
  runBaseline(state, [] { benchmark::DoNotOptimize(plainSortedList().data()); });
}
BENCHMARK(libraryPublishedAfterUpdateReused)->UseRealTime()->Unit(benchmark::kMillisecond);

std::string lowered(std::string text)
{
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void titleSearchOverTheLibrary(benchmark::State& state)
{
  installScheduler();
  BenchSession bench(fixtureLibrary, "reader");
  auto library = makeLibrary();
  library->onLicenseUpdated = [] {};
  updateThenPublish(state, *library, false);
  const std::string query = "lighthouse";
  std::size_t found = 0;
  bool answered = false;
  Cancellables watching;
  watching.push_back(library->searchAndExecuteAction.elements().sink([&](const LibraryViewModel_V2::BookList& books) {
    found = books.size();
    answered = true;
  }));
  for (auto _ : state) {
    answered = false;
    library->searchAndExecuteAction.execute(query);
    runUntil([&] { return answered; });
  }
  if (found == 0)
    state.SkipWithError("the search found nothing");
  state.counters["found"] = static_cast<double>(found);
  const auto plain = plainSortedList();
  runBaseline(state, [&] {
    std::size_t matches = 0;
    for (const auto& book : plain)
      matches += lowered(book.title).find(query) != std::string::npos;
    benchmark::DoNotOptimize(matches);
  });
}
BENCHMARK(titleSearchOverTheLibrary)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
