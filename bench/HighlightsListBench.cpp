// The Highlights & Notes list model over 2,000 highlights under 300 chapters: a new
// collection until its rows are published, and a filter change until its rows are
// published. Each reports its plainest baseline, the same rows made by hand from the
// same collection (chapter by binary search, ids as text), measured in the same run.
#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"

#include "Baseline.h"
#include "HighlightsListFixtures.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace highlights;

namespace {

constexpr int chapterCount = 300;
constexpr int highlightCount = 2000;

std::vector<Mark> marks(int salt)
{
  std::vector<Mark> made;
  for (int i = 0; i < highlightCount; ++i) {
    Mark mark{i + 1, 1 + (i * chapterCount) / highlightCount, (i + salt) % 3 == 0 ? "blue" : "yellow"};
    if ((i + salt) % 4 == 0)
      mark.note = "note " + std::to_string(i);
    made.push_back(mark);
  }
  return made;
}

std::vector<std::string> titles()
{
  std::vector<std::string> made;
  for (int i = 1; i <= chapterCount; ++i)
    made.push_back("Chapter " + std::to_string(i));
  return made;
}

struct List {
  List() : book(std::make_shared<HighlightsBook>(chapters(titles())))
  {
    toc = TableOfContentsViewModel2::make(book);
    model = make<WorkbookAnnotationsViewModel_V2>(book, toc, nullptr, nullptr);
    subscription = model->sortedAndFilteredItemsForDisplay2.publisher().sink([this](const AnnotationRows&) { ++published; });
    model->isActive = true;
    collections[0] = collection(marks(0));
    collections[1] = collection(marks(1));
    send(0);
  }
  // Waits, the worker's grouping included, until one more list is published.
  void waitForRows(int before)
  {
    while (published == before) {
      VirtualScheduler::current().runUntilIdle(1'000'000);
      if (published == before)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  }
  void send(int which)
  {
    const int before = published;
    book->highlights.send(collections[which]);
    waitForRows(before);
  }

  std::shared_ptr<HighlightsBook> book;
  std::shared_ptr<TableOfContentsViewModel2> toc;
  std::shared_ptr<WorkbookAnnotationsViewModel_V2> model;
  std::shared_ptr<JQHighlightCollection> collections[2];
  AnyCancellable subscription;
  int published = 0;
};

// The rows the plainest way: each highlight under the last chapter at or before it.
std::vector<std::string> handMadeRows(const JQHighlightCollection& from, const JQTableOfContentsCollection& toc,
                                      bool notesOnly)
{
  std::vector<JQBookLocation> starts;
  const auto entries = toc.tokens(1);
  for (const auto& entry : entries)
    starts.push_back(*toc.getBookLocation(entry));
  std::vector<std::vector<std::int32_t>> members(entries.size());
  for (const auto& record : from.records()) {
    if (notesOnly && !record.note)
      continue;
    auto after = std::upper_bound(starts.begin(), starts.end(), record.start,
                                  [](const JQBookLocation& a, const JQBookLocation& b) { return a.compare(b) < 0; });
    const auto index = after == starts.begin() ? 0 : std::size_t(after - starts.begin() - 1);
    members[index].push_back(record.id);
  }
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].empty())
      continue;
    rows.push_back("toc_" + std::to_string(entries[i].id()));
    for (const auto id : members[i])
      rows.push_back("highlight_" + std::to_string(id));
  }
  return rows;
}

void BM_CollectionToRowsPublished(benchmark::State& state)
{
  List list;
  int next = 1;
  for (auto _ : state) {
    list.send(next);
    next = 1 - next;
  }
  if (list.model->sortedAndFilteredItemsForDisplay2.value().size() != std::size_t(chapterCount + highlightCount))
    state.SkipWithError("the rows are not every chapter and highlight");
  runBaseline(state, [&] { benchmark::DoNotOptimize(handMadeRows(*list.collections[0], *list.book->toc, false)); });
}
BENCHMARK(BM_CollectionToRowsPublished)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FilterChangeToRowsPublished(benchmark::State& state)
{
  List list;
  bool notes = true;
  for (auto _ : state) {
    const int before = list.published;
    if (notes)
      list.model->filterViewModel->filterByNotes();
    else
      list.model->filterViewModel->clearFilter();
    list.waitForRows(before);
    notes = !notes;
  }
  runBaseline(state, [&] { benchmark::DoNotOptimize(handMadeRows(*list.collections[0], *list.book->toc, true)); });
}
BENCHMARK(BM_FilterChangeToRowsPublished)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
