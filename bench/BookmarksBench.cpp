// The workbook's bookmarks tab over a book with 500 bookmarks: one bookmark
// notification reaching the tab's reloaded list, and one whose list the tab's change
// filter drops. Each reports its plainest baseline, the 500 row models made alone,
// measured in the same run, and the ratio.
#include "core/mac/controllers/Reader/Workbook/WorkbookBookmarksViewController.h"
#include "core/mac/controllers/Reader/Workbook/WorkbookScenes.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

#include "Baseline.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int bookmarkCount = 500;

std::shared_ptr<JQBookmarkCollection> collection(double markedFrom)
{
  std::vector<JQBookmarkCollection::Record> records;
  for (int i = 0; i < bookmarkCount; ++i)
    records.push_back({i + 1, JQBookLocation("978-1", i / 20, "chapter", (i % 20) * 1000), "",
                       Date(markedFrom + 3600.0 * i)});
  return std::make_shared<JQBookmarkCollection>("978-1", 0, std::move(records), std::weak_ptr<AnnotationStore>());
}

// The tab in a window, bound to the bookmarks of a library book.
struct Tab {
  Tab()
  {
    registerUIKitScenes();
    registerWorkbookScenes();
    JQBookMetadata::Fields fields;
    fields.bookIdentifier = "978-1";
    fields.title = "Bench";
    book = std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields));
    bookViewModel = std::make_shared<BookViewModel>(book);
    bookmarks = make<BookmarksViewModel>(book);
    auto storyboard = make<NSStoryboard>("Workbook");
    tab = std::dynamic_pointer_cast<WorkbookBookmarksViewController>(
        storyboard->instantiateController("WorkbookBookmarksViewController"));
    window = make<NSWindow>(NSRect{0, 0, 360, 700});
    tab->view()->setFrame({0, 0, 360, 700});
    window->contentView()->addSubview(tab->view());
    window->layoutIfNeeded();
    tab->populate(bookmarks, bookViewModel, nullptr, nullptr);
  }

  std::shared_ptr<MockBook> book;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<BookmarksViewModel> bookmarks;
  std::shared_ptr<WorkbookBookmarksViewController> tab;
  std::shared_ptr<NSWindow> window;
};

void rowModels(const std::shared_ptr<JQBookmarkCollection>& from, const std::shared_ptr<Book>& book)
{
  std::vector<std::shared_ptr<BookmarkViewModel>> rows;
  for (const auto& token : from->sort(0, from->tokens()))
    rows.push_back(std::make_shared<BookmarkViewModel>(from, token, book));
  benchmark::DoNotOptimize(rows);
}

void BM_BookmarkNotificationReloadsTheTab(benchmark::State& state)
{
  Tab fixture;
  // Two collections whose bookmarks were made at other times: every notification changes the list.
  const std::shared_ptr<JQBookmarkCollection> lists[] = {collection(1.7e9), collection(1.7e9 + 60)};
  int next = 0;
  for (auto _ : state) {
    fixture.bookmarks->notifyChanged(lists[next]);
    next = 1 - next;
  }
  if (fixture.tab->contentData().size() != bookmarkCount)
    state.SkipWithError("the tab did not load the list");
  runBaseline(state, [&] { rowModels(lists[0], fixture.book); });
}
BENCHMARK(BM_BookmarkNotificationReloadsTheTab)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BookmarkNotificationTheFilterDrops(benchmark::State& state)
{
  Tab fixture;
  const auto list = collection(1.7e9);
  fixture.bookmarks->notifyChanged(list);
  const auto loaded = fixture.tab->contentData();
  for (auto _ : state)
    fixture.bookmarks->notifyChanged(list);
  if (fixture.tab->contentData() != loaded)
    state.SkipWithError("an equal list reloaded the tab");
  runBaseline(state, [&] { rowModels(list, fixture.book); });
}
BENCHMARK(BM_BookmarkNotificationTheFilterDrops)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
