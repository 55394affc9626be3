#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/dependencies/mocks/MockBookMetadata.h"
#include "core/shared/dependencies/mocks/MockJQCategory.h"

#include "platform/dependencies/WithDependencies.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "support/lexivane/AwaitTask.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

namespace {

std::shared_ptr<MockBook> mockBook()
{
  return std::make_shared<MockBook>(false, std::make_shared<MockBookMetadata>());
}

TEST(MockBook, AnswersFromItsMetadataAndItsFields)
{
  const auto book = mockBook();
  static const std::regex uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
  const auto first = book->id();
  EXPECT_TRUE(std::regex_match(first, uuid)) << first;
  EXPECT_NE(book->id(), first) << "a new identifier on every read";
  EXPECT_NE(mockBook()->id(), mockBook()->id());
  EXPECT_EQ(book->title(), "The Blob Handbook, Second Edition");
  EXPECT_EQ(book->titleNoEdition(), "The Blob Handbook");
  EXPECT_EQ(book->publisher(), "Blob Publisher");
  EXPECT_NE(book->metadata()->getPublisher(), book->publisher());
  EXPECT_EQ(book->edition(), 2);
  EXPECT_EQ(book->kind(), "ebook");
  EXPECT_EQ(book->pageCount(), 500);
  EXPECT_EQ(book->contentKind(), JQContentKindEnum::epub);
  EXPECT_EQ(book->builtDate(), "2024");
  EXPECT_EQ(book->version(), "1");
  EXPECT_FALSE(book->isDownloaded());
  EXPECT_TRUE(book->isValid());
  EXPECT_EQ(book->pageLabel(std::nullopt), "blob page label");
  EXPECT_EQ(book->chapterTitle(JQBookLocation("b", 0, "c", 0)), "chapter title");
  EXPECT_FALSE(book->defaultLocation());
  EXPECT_EQ(book->observeHighlights({}, nullptr), nullptr);
  EXPECT_EQ(book->versionCheck(false, [](const auto&) { ADD_FAILURE() << "called back"; }), nullptr);
  EXPECT_EQ(book->urlString(), book->metadata()->getURL());
  book->_metadata.reset();
  EXPECT_EQ(book->urlString(), "");
  EXPECT_EQ(book->id(), "");
  VirtualScheduler::current().runUntilIdle();
}

TEST(MockBook, AsynchronousAnswersArriveOnALaterTurn)
{
  const auto book = mockBook();
  EXPECT_EQ(awaitTask(book->loadCover()), nullptr);
  EXPECT_EQ(awaitTask(book->getImage("x")), nullptr);
  EXPECT_FALSE(awaitTask(book->versionCheck(true)).remoteIsNewer);
  EXPECT_TRUE(awaitTask(book->getPrintData("1", "2")).empty());
  EXPECT_FALSE(awaitTask(book->hasFigures()));
  EXPECT_EQ(awaitTask(book->search("tide", JQSearchOptionEnum::content)), nullptr);
  EXPECT_EQ(awaitTask(book->loadTableOfContents()), nullptr);
}

TEST(MockBook, DownloadEndsWhenItsAsyncDownloadEndsAndReportsNoProgress)
{
  const auto book = mockBook();
  bool released = false;
  book->asyncDownload = [&released]() -> Task<> {
    auto wait = Task<>::sleep(5);
    co_await wait;
    released = true;
  };
  int events = 0;
  auto running = spawn([](std::shared_ptr<MockBook> b, int* count) -> Task<> {
    co_await b->download(true, [count](const ProgressEvent&) { ++*count; });
  }, book, &events);
  VirtualScheduler::current().advance(4.9);
  EXPECT_FALSE(running.isFinished());
  VirtualScheduler::current().advance(0.2);
  EXPECT_TRUE(running.isFinished());
  EXPECT_TRUE(released);
  EXPECT_EQ(events, 0);
}

TEST(MockBookMetadata, SortTitleFollowsTitleEvenInASpecialisation)
{
  struct Renamed : MockBookMetadata {
    std::string getTitle() const override { return "Renamed"; }
  };
  const MockBookMetadata plain;
  EXPECT_EQ(plain.getSortTitle(), plain.getTitle());
  EXPECT_EQ(Renamed().getSortTitle(), "Renamed");
  EXPECT_EQ(plain.getKind(), "ebook");
  EXPECT_EQ(plain.getAuthorFirstName(), "Ada");
  const auto authors = plain.getAuthor();
  EXPECT_EQ(authors.find("Ada"), 0u);
  EXPECT_EQ(std::count(authors.begin(), authors.end(), ';'), 3);
  EXPECT_EQ(plain.getCopyrightDate(), "02/04/2024");
  EXPECT_EQ(plain.getCourse(), "blob course");
  EXPECT_EQ(plain.getLanguage(), "en");
}

Date localDate(int year, int month, int day, int hour)
{
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_isdst = -1;
  return Date(static_cast<double>(std::mktime(&parts)));
}

TEST(MockBookMetadata, AcquiredOneCalendarMonthAgoClampingTheDay)
{
  struct Case {
    Date now;
    Date acquired;
  };
  const Case cases[] = {
      {localDate(2024, 3, 31, 12), localDate(2024, 2, 29, 12)},
      {localDate(2023, 3, 31, 9), localDate(2023, 2, 28, 9)},
      {localDate(2024, 1, 15, 8), localDate(2023, 12, 15, 8)},
      {localDate(2024, 7, 31, 23), localDate(2024, 6, 30, 23)},
  };
  for (const auto& c : cases) {
    const auto metadata = withDependencies(
        [&](DependencyValues& values) { setDate(values, {.now = [now = c.now] { return now; }}); },
        [] { return std::make_shared<MockBookMetadata>(); });
    EXPECT_EQ(metadata->getAcquiredOn(), c.acquired) << c.now.iso8601String();
  }
}

TEST(MockJQCategory, IsANamelessFavouritesCollection)
{
  const auto category = std::make_shared<MockJQCategory>();
  EXPECT_EQ(category->getName(), "");
  EXPECT_EQ(category->getKind(), JQCategoryKindEnum::favorites);
  EXPECT_TRUE(category->getSubCategories().empty());
  EXPECT_EQ(category->getBookCount(), 0);
  EXPECT_NE(category->getName(), "Favorites");
}

// The default publishers of Book, seen through a mock that can be observed.
class ObservedBook : public MockBook {
public:
  ObservedBook() : MockBook(true, std::make_shared<MockBookMetadata>()) {}

  std::shared_ptr<JQObserverConnection>
  observeHighlights(const TextRanges&, const std::shared_ptr<JQHighlightEventsDelegate>& delegate) override
  {
    highlightDelegate = delegate;
    ++opened;
    return std::make_shared<JQObserverConnection>([closed = closed] { ++*closed; });
  }
  std::shared_ptr<JQObserverConnection>
  observeNoteBookmarks(const TextRanges&, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) override
  {
    noteDelegate = delegate;
    return std::make_shared<JQObserverConnection>([] {});
  }

  std::weak_ptr<JQHighlightEventsDelegate> highlightDelegate;
  std::weak_ptr<JQBookmarkEventsDelegate> noteDelegate;
  int opened = 0;
  std::shared_ptr<int> closed = std::make_shared<int>(0); // outlives the book
};

TEST(BookPublishers, EachSubscriptionOpensItsOwnObservationAndClosesIt)
{
  const auto book = std::make_shared<ObservedBook>();
  std::vector<bool> received; // whether a collection came
  auto subscription = book->hightlightsPublisher({}).subscribe(
      [&](const std::shared_ptr<JQHighlightCollection>& collection) { received.push_back(collection != nullptr); });
  EXPECT_EQ(received, std::vector<bool>{false}) << "none until the book delivers";
  EXPECT_EQ(book->opened, 1);
  const auto fake = std::shared_ptr<JQHighlightCollection>(reinterpret_cast<JQHighlightCollection*>(0x1), [](auto*) {});
  book->highlightDelegate.lock()->notifyChanged(fake);
  EXPECT_EQ(received, (std::vector<bool>{false, true}));
  subscription.dispose();
  EXPECT_EQ(*book->closed, 1);
  EXPECT_TRUE(book->highlightDelegate.expired()) << "the delegate goes with the subscription";

  std::vector<bool> notes;
  auto noteSubscription = book->bookmarksPublisher(2, {}).subscribe(
      [&](const std::shared_ptr<JQBookmarkCollection>& collection) { notes.push_back(collection != nullptr); });
  EXPECT_FALSE(book->noteDelegate.expired()) << "kind 2 observes the note bookmarks";
  noteSubscription.dispose();

  std::vector<bool> users;
  auto userSubscription = mockBook()->bookmarksPublisher(0, {}).subscribe(
      [&](const std::shared_ptr<JQBookmarkCollection>& collection) { users.push_back(collection != nullptr); });
  EXPECT_EQ(users, std::vector<bool>{false}) << "a book without observation gives none and nothing more";
  userSubscription.dispose();
}

TEST(BookPublishers, ASubscriptionLetGoWithoutDisposingEndsWithTheBook)
{
  auto book = std::make_shared<ObservedBook>();
  const auto closed = book->closed;
  {
    auto dropped = book->hightlightsPublisher({}).subscribe([](const std::shared_ptr<JQHighlightCollection>&) {});
  }
  const std::weak_ptr<JQHighlightEventsDelegate> delegate = book->highlightDelegate;
  EXPECT_FALSE(delegate.expired()) << "it lives as long as its source";
  EXPECT_EQ(*closed, 0);
  book.reset();
  EXPECT_EQ(*closed, 1) << "the observation is closed";
  EXPECT_TRUE(delegate.expired()) << "and its delegate and subject are let go";
}

} // namespace
