// The Highlights & Notes tab over 2,000 highlights under 300 chapters: the first list
// installed in a new tab, and a later list that keeps the expansion and the scroll
// position. Each reports its plainest baseline, a plain outline over the same sections
// reloaded and expanded without row views, measured in the same run.
#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/WorkbookAnnotationsViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/progress/ProgressIndicatorViewController.h"
#include "core/mac/ui/tables/BasicOutlineView.h"
#include "core/shared/viewmodels/AnnotationRowType.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlightListSection.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"

#include "Baseline.h"
#include "HighlightsListFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace highlights;

namespace {

constexpr int chapterCount = 300;
constexpr int highlightCount = 2000;

void settle() { VirtualScheduler::current().runUntilIdle(); }

// The sections of one list, made anew as every list makes them.
WorkbookAnnotationsViewController::Sections sections(const std::shared_ptr<JQHighlightCollection>& from)
{
  std::vector<AnnotationRowType> rows;
  int chapter = 0;
  for (int i = 0; i < highlightCount; ++i) {
    const int owner = 1 + (i * chapterCount) / highlightCount;
    if (owner != chapter) {
      chapter = owner;
      rows.push_back(AnnotationRowType::section({owner, "Chapter " + std::to_string(owner)}));
    }
    rows.push_back(AnnotationRowType::item(std::make_shared<HighlightItem>(JQHighlightToken(i + 1), nullptr, from)));
  }
  return WorkbookAnnotationsViewController::makeSections(makeAnnotationRows(rows));
}

std::shared_ptr<JQHighlightCollection> bookHighlights()
{
  std::vector<Mark> marks;
  for (int i = 0; i < highlightCount; ++i) {
    Mark mark{i + 1, 1 + (i * chapterCount) / highlightCount};
    if (i % 4 == 0)
      mark.note = "A note on highlight " + std::to_string(i);
    marks.push_back(mark);
  }
  return collection(marks);
}

struct Tab {
  Tab()
  {
    registerUIKitScenes();
    registerWorkbookScenes();
    tab = instantiateControllerOrFail<WorkbookAnnotationsViewController>(*make<NSStoryboard>("Workbook"));
    tab->loadViewIfNeeded();
    // As the binding does before each list: the five dots stop.
    tab->progressIndicatorVC()->showProgress(false);
    window = make<NSWindow>(NSRect{0, 0, 360, 800});
    tab->view()->setFrame({0, 0, 360, 800});
    window->contentView()->addSubview(tab->view());
    window->layoutIfNeeded();
  }
  std::shared_ptr<WorkbookAnnotationsViewController> tab;
  std::shared_ptr<NSWindow> window;
};

// The plainest way: an outline over the same sections, reloaded and expanded, no row views.
struct PlainOutline {
  explicit PlainOutline(const std::shared_ptr<WorkbookAnnotationsViewController>& source)
  {
    window = make<NSWindow>(NSRect{0, 0, 360, 800});
    auto scroll = make<NSScrollView>(NSRect{0, 0, 360, 800});
    outline = make<NSOutlineView>(NSRect{0, 0, 360, 800});
    outline->addTableColumn(std::make_shared<NSTableColumn>("plain"));
    outline->setDataSource(source);
    scroll->setDocumentView(outline);
    window->contentView()->addSubview(scroll);
  }
  void reload()
  {
    outline->reloadData();
    outline->expandItem(nullptr, true);
    benchmark::DoNotOptimize(outline->numberOfRows());
  }
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSOutlineView> outline;
};

void BM_FirstListInANewTab(benchmark::State& state)
{
  const auto highlights = bookHighlights();
  const auto list = sections(highlights);
  std::shared_ptr<WorkbookAnnotationsViewController> last;
  for (auto _ : state) {
    state.PauseTiming();
    Tab fixture;
    state.ResumeTiming();
    fixture.tab->setData(list);
    fixture.window->layoutIfNeeded();
    last = fixture.tab;
  }
  if (!last || last->outlineView()->numberOfRows() != chapterCount + highlightCount)
    state.SkipWithError("the tab did not list every row");
  PlainOutline plain(last);
  runBaseline(state, [&] { plain.reload(); });
}
BENCHMARK(BM_FirstListInANewTab)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LaterListKeepsExpansionAndScroll(benchmark::State& state)
{
  const auto highlights = bookHighlights();
  const WorkbookAnnotationsViewController::Sections lists[] = {sections(highlights), sections(highlights)};
  Tab fixture;
  fixture.tab->setData(lists[0]);
  fixture.window->layoutIfNeeded();
  fixture.tab->outlineView()->collapseItem(lists[0][3]);
  fixture.tab->scrollView()->contentView()->scrollTo({0, 4000});
  int next = 1;
  for (auto _ : state) {
    fixture.tab->setData(lists[next]);
    settle(); // the scroll position comes back on the next turn
    fixture.window->layoutIfNeeded();
    next = 1 - next;
  }
  if (fixture.tab->itemsExpandedState().at(lists[0][3]->id))
    state.SkipWithError("the collapsed chapter opened again");
  PlainOutline plain(fixture.tab);
  runBaseline(state, [&] { plain.reload(); });
}
BENCHMARK(BM_LaterListKeepsExpansionAndScroll)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
