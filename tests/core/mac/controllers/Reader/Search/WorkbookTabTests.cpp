// The Workbook tab of the search results: book order, the two kinds of row with their
// texts, choosing and the mark that follows the chosen hit, the empty state.
#include "HighlightsListFixtures.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/ReaderScenes.h"
#include "core/mac/controllers/Reader/Search/BookmarkMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/NoSearchResultsViewController.h"
#include "core/mac/controllers/Reader/Search/NotebookMatchItemCellView.h"
#include "core/mac/controllers/Reader/Search/WorkbookResultsViewController.h"
#include "core/mac/coordinators/Reader/SearchCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace highlights;

namespace {

void settleWorkbookTab() { VirtualScheduler::current().runUntilIdle(); }

struct RecordingWorkbookSearch : SearchCoordinator {
  RecordingWorkbookSearch() : SearchCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr) {}
  void navigate(const JQBookLocation& location) override { visited.push_back(location.spineIndex()); }
  std::vector<std::int32_t> visited;
};

struct Workbook {
  Workbook()
  {
    registerUIKitScenes();
    registerReaderScenes();
    book = std::make_shared<HighlightsBook>(chapters({"One", "Two", "Three"}));
    bookViewModel = std::make_shared<BookViewModel>(book);
    auto own = collection({{1, 2, "yellow", std::string("A heart note")}, {2, 1}});
    auto records = own->records();
    JQHighlightCollection::Record shared = records.front();
    shared.id = 3;
    shared.start = in(3, 5);
    shared.subscribed = true;
    shared.publishedBy = "Ada Byron";
    shared.note = std::nullopt;
    shared.hexColor = "#b0e3f4";
    records.push_back(shared);
    JQHighlightCollection::Record unnamed = shared;
    unnamed.id = 4;
    unnamed.start = in(3, 50);
    unnamed.publishedBy = "";
    unnamed.hexColor = "not a colour";
    records.push_back(unnamed);
    highlights = std::make_shared<JQHighlightCollection>(bookId, records, std::weak_ptr<AnnotationStore>());
    bookmarks = std::make_shared<JQBookmarkCollection>(
        bookId, 0,
        std::vector<JQBookmarkCollection::Record>{{7, in(2, 1), "12", {}}, {8, in(1, 0), "", {}}},
        std::weak_ptr<AnnotationStore>());
    tab = instantiateControllerOrFail<WorkbookResultsViewController>(*make<NSStoryboard>("Search"));
    tab->loadViewIfNeeded();
    window = make<NSWindow>(NSRect{{0, 0}, {340, 800}});
    tab->view()->setFrame({0, 0, 340, 800});
    window->contentView()->addSubview(tab->view());
    window->makeKeyAndOrderFront({});
  }
  std::shared_ptr<WorkbookSearchHitViewModel> highlight(std::int32_t id)
  {
    auto item = std::make_shared<HighlightItem>(JQHighlightToken(id), book, highlights);
    return std::make_shared<WorkbookSearchHitViewModel>(highlights, bookmarks, JQHighlightToken(id), std::nullopt,
                                                        bookViewModel, item, nullptr,
                                                        WorkbookSearchHitType::annotation, "heart", std::nullopt);
  }
  std::shared_ptr<WorkbookSearchHitViewModel> bookmark(std::int32_t id)
  {
    auto model = std::make_shared<BookmarkViewModel>(bookmarks, JQBookmarkToken(id), book);
    return std::make_shared<WorkbookSearchHitViewModel>(highlights, bookmarks, std::nullopt, JQBookmarkToken(id),
                                                        bookViewModel, nullptr, model,
                                                        WorkbookSearchHitType::bookmark, "heart", std::nullopt);
  }
  std::shared_ptr<WorkbookSearchHitViewModel> nowhere()
  {
    return std::make_shared<WorkbookSearchHitViewModel>(highlights, bookmarks, std::nullopt, std::nullopt,
                                                        bookViewModel, nullptr, nullptr,
                                                        WorkbookSearchHitType::annotation, "heart", std::nullopt);
  }
  std::shared_ptr<NSView> row(long index) { return tab->tableView()->view(0, index, true); }
  std::vector<bool> marks()
  {
    std::vector<bool> list;
    for (long i = 0; i < tab->tableView()->numberOfRows(); ++i) {
      auto view = row(i);
      if (auto note = std::dynamic_pointer_cast<NotebookMatchItemCellView>(view))
        list.push_back(!note->currentPageLine()->isHidden());
      else if (auto mark = std::dynamic_pointer_cast<BookmarkMatchItemCellView>(view))
        list.push_back(!mark->currentPageLine()->isHidden());
      else
        list.push_back(false);
    }
    return list;
  }

  std::shared_ptr<HighlightsBook> book;
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<JQHighlightCollection> highlights;
  std::shared_ptr<JQBookmarkCollection> bookmarks;
  std::shared_ptr<WorkbookResultsViewController> tab;
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<RecordingWorkbookSearch> search = std::make_shared<RecordingWorkbookSearch>();
};

} // namespace

TEST(WorkbookTab, HitsComeInBookOrderAndThoseWithoutAPlaceLast)
{
  Workbook w;
  const auto lost = w.nowhere();
  const auto b7 = w.bookmark(7);
  const auto h1 = w.highlight(1);
  const auto b8 = w.bookmark(8);
  const auto h2 = w.highlight(2);
  const auto sorted = WorkbookResultsViewController::sortedInBookOrder({lost, h1, b7, b8, h2});
  // Chapter 1: the bookmark at 0, the highlight at 12; chapter 2: the bookmark at 1, the highlight at 11.
  EXPECT_EQ(sorted, (WorkbookResultsViewController::Hits{b8, h2, b7, h1, lost}));
  const auto same = w.bookmark(7);
  EXPECT_EQ(WorkbookResultsViewController::sortedInBookOrder({same, b7}),
            (WorkbookResultsViewController::Hits{same, b7}))
      << "one place: as given";
}

TEST(WorkbookTab, RowsShowTheHighlightNoteSharerAndBookmark)
{
  Workbook w;
  w.tab->configure(w.bookViewModel, {w.bookmark(7), w.highlight(1), w.highlight(3), w.highlight(4), w.nowhere()},
                   w.search, "heart");
  ASSERT_EQ(w.tab->tableView()->numberOfRows(), 5);
  EXPECT_TRUE(w.tab->nullView()->isHidden());

  const auto bookmark = std::dynamic_pointer_cast<BookmarkMatchItemCellView>(w.row(0));
  ASSERT_TRUE(bookmark);
  // The mock book names every chapter and page alike.
  EXPECT_EQ(bookmark->titleButton()->title(), "chapter title");
  EXPECT_EQ(bookmark->pageLabel()->stringValue(), "blob page label");
  EXPECT_EQ(bookmark->pageLabel()->toolTip(), "Page blob page label");
  EXPECT_EQ(bookmark->titleButton()->toolTip(), "Go to Page blob page label, chapter title");
  EXPECT_EQ(bookmark->accessibilityLabel(), "chapter title");
  EXPECT_GE(bookmark->titleButtonHeightConstraint()->constant(), 20);

  const auto note = std::dynamic_pointer_cast<NotebookMatchItemCellView>(w.row(1));
  ASSERT_TRUE(note);
  EXPECT_FALSE(note->noteTextField()->isHidden());
  EXPECT_EQ(note->noteTextField()->toolTip(), "Note text: A heart note");
  EXPECT_EQ(note->highlightColorLineTopConstraint()->constant(), 15);
  EXPECT_TRUE(note->sharedByTextField()->isHidden());
  EXPECT_NE(note->accessibilityLabel()->find("note text: A heart note"), std::string::npos);

  const auto shared = std::dynamic_pointer_cast<NotebookMatchItemCellView>(w.row(2));
  ASSERT_TRUE(shared);
  EXPECT_FALSE(shared->sharedByTextField()->isHidden());
  EXPECT_EQ(shared->sharedByTextField()->stringValue(), "AB");
  EXPECT_EQ(shared->sharedByTextField()->toolTip(), "Ada Byron - yellow");
  EXPECT_EQ(shared->highlightColorLineTopConstraint()->constant(), 42);
  EXPECT_TRUE(shared->noteTextField()->isHidden());
  EXPECT_EQ(shared->highlightColorLine()->backgroundColor(), shared->sharedByTextField()->backgroundColor());

  const auto unnamed = std::dynamic_pointer_cast<NotebookMatchItemCellView>(w.row(3));
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->sharedByTextField()->stringValue(), "") << "no name parts, an empty badge";
  EXPECT_TRUE(unnamed->highlightColorLine()->backgroundColor()) << "a malformed colour still gives a colour";

  EXPECT_FALSE(w.row(4)) << "a highlight hit without its highlight has no row";
}

TEST(WorkbookTab, ChoosingMarksTheRowAndANewSearchMarksNothingUnrelated)
{
  Workbook w;
  w.tab->configure(w.bookViewModel, {w.bookmark(7), w.highlight(2), w.highlight(1)}, w.search, "heart");
  auto press = [&](long index) {
    if (auto cell = std::dynamic_pointer_cast<BasicTableCellView>(w.row(index)))
      cell->pressed().send();
    settleWorkbookTab();
  };
  press(0);
  EXPECT_EQ(w.search->visited, std::vector<std::int32_t>{0}) << "highlight 2 is in chapter 1";
  EXPECT_EQ(w.marks(), (std::vector<bool>{true, false, false}));
  press(2);
  EXPECT_EQ(w.marks(), (std::vector<bool>{false, false, true}));
  press(2);
  EXPECT_EQ(w.search->visited.size(), 3u) << "chosen again, navigated again";
  EXPECT_EQ(w.marks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(std::dynamic_pointer_cast<NSView>(w.row(2))->accessibilityLabel(), "highlight 1 - Current Page");

  // Another search: the row at the same index now shows another hit and is not marked.
  w.tab->configure(w.bookViewModel, {w.bookmark(8), w.highlight(2), w.bookmark(7)}, w.search, "one");
  EXPECT_EQ(w.marks(), (std::vector<bool>{false, false, false}));
  // A new search finding the chosen hit's place again shows it current.
  w.tab->configure(w.bookViewModel, {w.highlight(1)}, w.search, "heart");
  EXPECT_EQ(w.marks(), (std::vector<bool>{true}));
}

TEST(WorkbookTab, NoHitsShowTheEmptyStateWithTheStudyTip)
{
  Workbook w;
  w.tab->configure(w.bookViewModel, {}, w.search, "heart");
  EXPECT_FALSE(w.tab->nullView()->isHidden());
  EXPECT_TRUE(w.tab->scrollView()->isHidden());
  const auto empty = w.tab->noSearchResultsVC();
  EXPECT_EQ(empty->headerTextField()->stringValue(), "No workbook results found.");
  EXPECT_EQ(empty->instructionsTextField()->stringValue(),
            "Check results in the other tabs, or try a different search term.");
  EXPECT_FALSE(empty->studyTipView()->isHidden());
  EXPECT_EQ(empty->studyTipInstructionsTextField()->stringValue(),
            "Fill up your workbook! Make a highlight or note to save for later or add a bookmark to save your spot!");
  w.tab->configure(w.bookViewModel, {w.bookmark(7)}, w.search, "two");
  EXPECT_TRUE(w.tab->nullView()->isHidden());
  EXPECT_FALSE(w.tab->scrollView()->isHidden());
}
