// The bookmark row model, the book's bookmark list and the workbook's own sections of
// the same bookmarks, over collections made here.
#include "core/shared/analytics/AnalyticsLogger.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel2.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "core/shared/viewmodels/WorkbookBookmarksViewModel.h"
#include "platform/appkit/views/make.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

#include "ReaderFixtures.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace bookmark_view_models_tests {

namespace {

// Runs the main queue's work when it goes: declared after a book and before the models
// that observe it, it lets their closing of the observation run while the book lives.
struct Settled {
  ~Settled() { settle(); }
};

JQBookmarkCollection::Record record(std::int32_t id, std::int64_t offset, const char* marked = "2024-03-05T14:07:00Z")
{
  return {id, at(offset), "", *Date::fromISO8601(marked)};
}

std::shared_ptr<JQBookmarkCollection> collectionOf(std::vector<JQBookmarkCollection::Record> records)
{
  return std::make_shared<JQBookmarkCollection>("978-1", 0, std::move(records), std::weak_ptr<AnnotationStore>());
}

std::shared_ptr<PagedBook> labelledBook()
{
  return std::make_shared<PagedBook>(std::vector<PagedBook::Page>{{"i", 0}, {"1", 100}, {"2", 200}},
                                     std::vector<PagedBook::Entry>{{"Preface", 0}, {"Chapter One", 100}});
}

// What the workbook sections hold, as one line: "none", or the cells of each section.
std::string describe(const std::optional<WorkbookBookmarksViewModel::Sections>& sections)
{
  if (!sections)
    return "none";
  std::string text;
  for (const auto& section : *sections) {
    text += "[";
    for (const auto& cell : section.items) {
      if (const auto* bookmark = std::get_if<BookmarkCell::bookmark>(&cell))
        text += " bookmark " + std::to_string(bookmark->model->token.id());
      else if (std::holds_alternative<BookmarkCell::empty>(cell))
        text += " empty";
      else
        text += " unavailable";
    }
    text += " ]";
  }
  return text;
}

} // namespace

TEST(BookmarkViewModel, FormatsTheDayAndTimeTheBookmarkWasMadeOnATwelveHourClock)
{
  const auto book = labelledBook();
  const struct {
    const char* marked;
    const char* date;
    const char* time;
  } cases[] = {
      {"2024-03-05T14:07:00Z", "03/05/24", "02:07PM"},
      {"2024-03-05T00:05:00Z", "03/05/24", "12:05AM"},
      {"2024-12-31T12:00:00Z", "12/31/24", "12:00PM"},
  };
  for (const auto& each : cases) {
    const auto collection = collectionOf({record(7, 100, each.marked)});
    const BookmarkViewModel row(collection, JQBookmarkToken(7), book);
    EXPECT_EQ(row.createdDate, each.date) << each.marked;
    EXPECT_EQ(row.createdTime, each.time) << each.marked;
  }
}

TEST(BookmarkViewModel, ReadsItsTextsFromTheBookAndKeepsAPlaceEvenWithoutALocation)
{
  const auto book = labelledBook();
  const auto collection = collectionOf({record(7, 150)});
  const BookmarkViewModel row(collection, JQBookmarkToken(7), book);
  EXPECT_EQ(row.pageLabel, "1");
  EXPECT_EQ(row.chapterTitle, book->chapterTitle(at(150)));
  EXPECT_EQ(row.location.getCFI(), at(150).getCFI());

  const BookmarkViewModel lost(collection, JQBookmarkToken(99), book);
  EXPECT_TRUE(lost.location.isEmpty()) << "a default location stands in";
  EXPECT_EQ(lost.pageLabel, book->pageLabel(JQBookLocation()));
  EXPECT_EQ(lost.createdDate, "");
}

TEST(BookmarkViewModel, ARowMatchesAnotherModelOfTheSamePlaceOnly)
{
  const auto book = labelledBook();
  const auto before = collectionOf({record(7, 150), record(8, 200)});
  const auto after = collectionOf({record(8, 200)});
  const BookmarkViewModel row(before, JQBookmarkToken(8), book);
  EXPECT_EQ(row.matches(BookmarkViewModel(after, JQBookmarkToken(8), book)), std::optional(true));
  EXPECT_EQ(row.matches(BookmarkViewModel(before, JQBookmarkToken(7), book)), std::optional(false));
}

TEST(BookmarkViewModel, LogsTheSelectionWithTheBookOnceALoggerIsActive)
{
  const auto book = labelledBook();
  BookmarkViewModel row(collectionOf({record(7, 100)}), JQBookmarkToken(7), book);
  ASSERT_FALSE(AnalyticsLogger::shared().activeLogger());
  row.logBookmarkSelected(); // nothing to log to: lost, and nothing fails

  auto& logger = RecordingAnalyticsLogger::installed();
  row.logBookmarkSelected();
  EXPECT_EQ(logger.events, std::vector<std::string>{"bookmark_select zpid=978-1"});
}

TEST(BookmarksViewModel, PublishesFreshRowsInReadingOrderAndAnEmptyListWithoutACollection)
{
  const auto book = labelledBook();
  Settled settled;
  const auto model = make<BookmarksViewModel>(book);
  std::vector<std::vector<std::int32_t>> published;
  std::vector<std::shared_ptr<BookmarkViewModel>> first;
  auto subscription = model->items().subscribe([&](const BookmarksViewModel::Items& items) {
    std::vector<std::int32_t> ids;
    for (const auto& item : items)
      ids.push_back(item->token.id());
    published.push_back(ids);
    if (first.empty())
      first = items;
  });
  const auto collection = collectionOf({record(3, 50), record(1, 150), record(2, 200)});
  model->notifyChanged(collection);
  model->notifyChanged(collection);
  model->notifyChanged(collectionOf({}));
  model->notifyChanged(nullptr);
  using Ids = std::vector<std::int32_t>;
  EXPECT_EQ(published, (std::vector<Ids>{{}, {3, 1, 2}, {3, 1, 2}, {}, {}}));
  EXPECT_NE(model->_items.value(), first) << "every notification builds new rows";
  EXPECT_EQ(book->observations, std::vector<std::string>{"open 1 with 0 ranges"});
  subscription.dispose();
}

TEST(WorkbookBookmarksViewModel, RebuildsItsSectionOnALaterTurnAndClearsItAtOnceWithoutACollection)
{
  const auto book = labelledBook();
  Settled settled;
  const auto model = make<WorkbookBookmarksViewModel>(book, Observable<std::string>::just("1"));
  EXPECT_EQ(book->observations, std::vector<std::string>{"open 1 with 0 ranges"});
  EXPECT_EQ(describe(model->_items.value()), "none");

  model->notifyChanged(collectionOf({record(5, 200), record(4, 100)}));
  EXPECT_EQ(describe(model->_items.value()), "none") << "the rebuild waits for a later turn";
  settle();
  EXPECT_EQ(describe(model->_items.value()), "[ bookmark 5 bookmark 4 ]");

  model->notifyChanged(collectionOf({}));
  settle();
  EXPECT_EQ(describe(model->_items.value()), "[ empty ]");

  // A notification without a collection goes ahead of a rebuild still pending.
  model->notifyChanged(collectionOf({record(4, 100)}));
  model->notifyChanged(nullptr);
  EXPECT_EQ(describe(model->_items.value()), "none");
  settle();
  EXPECT_EQ(describe(model->_items.value()), "[ bookmark 4 ]");
}

TEST(WorkbookBookmarksViewModel, KeepsOneModelPerBookmarkIdAcrossRebuilds)
{
  const auto book = labelledBook();
  Settled settled;
  const auto model = make<WorkbookBookmarksViewModel>(book, Observable<std::string>::just("1"));
  const auto first = collectionOf({record(4, 100), record(5, 200)});
  model->notifyChanged(first);
  settle();
  const auto before = model->_items.value();
  model->notifyChanged(collectionOf({record(5, 200)}));
  settle();
  const auto after = model->_items.value();
  ASSERT_EQ(describe(after), "[ bookmark 5 ]");
  EXPECT_EQ(before->front().items[1], after->front().items[0]) << "the same model, so the cells are equal";
  EXPECT_EQ(std::get<BookmarkCell::bookmark>(after->front().items[0]).model->collection, first)
      << "a cached model keeps the collection it was made with";
  EXPECT_EQ(model->bookmarkViewModelCache().size(), 2u) << "entries stay while the model lives";
  EXPECT_NE(BookmarkCellType(BookmarkCell::empty{}), BookmarkCellType(BookmarkCell::unavailable{}));
}

TEST(WorkbookBookmarksViewModel, ASideLoadedBookHasOneUnavailableCellWhateverItsBookmarks)
{
  const auto book = labelledBook();
  book->_isSideLoaded = true;
  Settled settled;
  const auto model = make<WorkbookBookmarksViewModel>(book, Observable<std::string>::just("1"));
  book->_isSideLoaded = false;
  model->notifyChanged(collectionOf({record(4, 100)}));
  settle();
  EXPECT_EQ(describe(model->_items.value()), "[ unavailable ]") << "read once, at creation";
}

TEST(WorkbookBookmarksViewModel, AModelReleasedBeforeItsRebuildPublishesNothingAndClosesItsObservation)
{
  const auto book = labelledBook();
  Settled settled;
  auto model = make<WorkbookBookmarksViewModel>(book, Observable<std::string>::just("1"));
  std::vector<std::string> published;
  auto subscription = model->items().subscribe(
      [&](const std::optional<WorkbookBookmarksViewModel::Sections>& sections) { published.push_back(describe(sections)); });
  model->notifyChanged(collectionOf({record(4, 100)}));
  model.reset();
  settle();
  EXPECT_EQ(published, std::vector<std::string>{"none"});
  EXPECT_EQ(book->observations, (std::vector<std::string>{"open 1 with 0 ranges", "close 1"}));
  subscription.dispose();
}

TEST(BookmarkViewModel2, AsksTheBookForItsTextsEachTimeItsViewBecomesActive)
{
  const auto book = labelledBook();
  const auto model = make<BookmarkViewModel2>(collectionOf({record(4, 150)}), JQBookmarkToken(4), book);
  EXPECT_EQ(model->_chapterTitle.value(), std::nullopt);
  EXPECT_EQ(model->_label.value(), std::nullopt);
  model->setActive(true);
  EXPECT_EQ(model->_label.value(), std::optional<std::string>("1"));
  EXPECT_EQ(model->_chapterTitle.value(), std::optional(book->chapterTitle(at(150))));
  std::vector<std::optional<std::string>> labels;
  auto subscription = model->label().drive([&](const std::optional<std::string>& label) { labels.push_back(label); });
  model->setActive(false);
  model->setActive(true);
  EXPECT_EQ(labels.size(), 2u) << "read again at the second activation";
  subscription.dispose();
}

}  // namespace bookmark_view_models_tests
