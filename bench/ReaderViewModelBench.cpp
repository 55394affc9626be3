// The reader's slider and page label following the reading: 1,000 scroll positions
// through the navigation bindings of a book with 2,000 page labels, each position in a
// window of the slider's throttle of its own, so that every one is measured along the
// list. The baseline finds the same positions and labels with a plain loop.
#include "core/shared/viewmodels/ReaderViewModel.h"

#include "Baseline.h"
#include "FrameworkBench.h"
#include "core/shared/viewmodels/ReaderFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int pageCount = 2000;
constexpr int positionCount = 1000;
constexpr std::int64_t pageLength = 500;

std::vector<PagedBook::Page> pages()
{
  std::vector<PagedBook::Page> made;
  for (int page = 0; page < pageCount; ++page)
    made.push_back({std::to_string(page + 1), page * pageLength});
  return made;
}

// Spread over the whole book, between pages.
std::vector<JQBookLocation> positions()
{
  std::vector<JQBookLocation> made;
  for (int index = 0; index < positionCount; ++index)
    made.push_back(at(std::int64_t(index) * pageCount * pageLength / positionCount + pageLength / 2));
  return made;
}

void scrollPositionsThroughTheBindings(benchmark::State& state)
{
  installScheduler();
  ReaderOverMock reader(pages());
  const auto model = reader.open();
  VirtualScheduler::current().runUntilIdle();
  if (!model->pageLabels() || model->pageLabels()->size() != pageCount)
    state.SkipWithError("the page labels did not load");
  PublishRelay<JQBookLocation> navigations;
  PublishRelay<void> cleared;
  PublishRelay<JQBookLocation> scrolls;
  model->bindNavigationEvents(navigations, cleared, scrolls);
  const auto places = positions();
  for (auto _ : state) {
    for (const auto& place : places) {
      scrolls.accept(place);
      VirtualScheduler::current().advance(1.0);
    }
    benchmark::DoNotOptimize(model->_scrubberValue.value());
  }
  if (model->_scrubberValue.value() <= 0.99F || model->_currentPageLabelString.value().first != "1999")
    state.SkipWithError("the slider did not follow");

  const auto& book = *reader.book;
  std::vector<std::optional<JQBookLocation>> locations;
  std::vector<std::string> labels;
  for (const auto& item : *model->pageLabels()) {
    locations.push_back(item.location());
    labels.push_back(item.label());
  }
  runBaseline(state, [&] {
    float position = 0;
    std::string label;
    for (const auto& place : places) {
      const auto found = std::find_if(locations.begin(), locations.end(),
                                      [&](const auto& each) { return place.compare(each) != 2; });
      position = float(found - locations.begin()) / float(locations.size() - 1);
      if (auto text = book.pageLabel(place); text != label) {
        label = std::move(text);
        benchmark::DoNotOptimize(std::find(labels.begin(), labels.end(), label));
      }
    }
    benchmark::DoNotOptimize(position);
  });
}
BENCHMARK(scrollPositionsThroughTheBindings)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
