#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/library/LibraryStore.h"
#include "platform/lexivane/remote/NetworkMonitor.h"

#include "LibraryFixture.h"

#include <algorithm>

namespace {

using Kind = JQCategoryKindEnum;

std::vector<double> fractions(const std::vector<ProgressEvent>& events)
{
  std::vector<double> result;
  for (const auto& event : events)
    if (const auto* update = std::get_if<ProgressUpdate>(&event))
      result.push_back(update->fraction);
  return result;
}

template <class T>
LexivaneError failureOf(Task<T> task)
{
  try {
    awaitTask(std::move(task));
  } catch (const LexivaneError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return LexivaneError::notFound("");
}

std::vector<std::string> names(const std::vector<std::shared_ptr<JQCategory>>& collections)
{
  std::vector<std::string> result;
  for (const auto& collection : collections)
    result.push_back(collection->getName());
  return result;
}

TEST_F(LibraryTest, RefreshMakesTheLibraryValidWithProgressAndOneNotice)
{
  EXPECT_FALSE(library.isValid()) << "signed out";
  signInAs("robin");
  EXPECT_FALSE(library.isValid()) << "not refreshed yet";
  EXPECT_EQ(library.bookCount(), 0);
  VirtualScheduler::current().runUntilIdle();
  journal.clear();

  int listEvents = 0;
  std::vector<std::string> activity;
  auto changes = library.observeBookListChanged().subscribe([&] { ++listEvents; });
  auto opened = library.observeBookActivity().subscribe([&](const std::string& id) { activity.push_back(id); });
  std::vector<ProgressEvent> events;
  const double started = VirtualScheduler::current().now();
  awaitTask(library.refresh([&](const ProgressEvent& event) { events.push_back(event); }));
  EXPECT_EQ(fractions(events), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
  EXPECT_GE(VirtualScheduler::current().now() - started, 0.5) << "the service's latency";
  EXPECT_TRUE(library.isValid());
  EXPECT_EQ(library.bookCount(), 2);
  EXPECT_EQ(journal, std::vector<std::string>{"JQUserBookListUpdatedNotification"});
  EXPECT_EQ(listEvents, 1);
  EXPECT_EQ(activity, std::vector<std::string>{""});

  journal.clear();
  awaitTask(library.refresh(nullptr));
  EXPECT_TRUE(journal.empty()) << "nothing changed";
  changes.dispose();
  opened.dispose();
}

TEST_F(LibraryTest, AFailedFirstRefreshStillMakesTheLibraryValid)
{
  signInAs("robin");
  NetworkMonitor::shared().setSimulatedOffline(true);
  std::vector<ProgressEvent> events;
  const auto error = failureOf(library.refresh([&](const ProgressEvent& event) { events.push_back(event); }));
  EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::network);
  EXPECT_EQ(error.code(), 503);
  EXPECT_EQ(fractions(events), (std::vector<double>{0.0, 0.25, 0.5, 0.75}));
  EXPECT_TRUE(library.isValid());
  EXPECT_EQ(library.bookCount(), 0);
  NetworkMonitor::shared().setSimulatedOffline(false);
  awaitTask(library.refresh(nullptr));
  EXPECT_EQ(library.bookCount(), 2);
}

TEST_F(LibraryTest, SignedOutTheLibraryAnswersEmptyAndItsCallsFail)
{
  EXPECT_EQ(failureOf(library.refresh(nullptr)).kind(), LexivaneError::Kind::notSignedIn);
  EXPECT_EQ(failureOf(library.getCollections(Kind::favorites)).kind(), LexivaneError::Kind::notSignedIn);
  EXPECT_EQ(failureOf(library.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title)).kind(),
            LexivaneError::Kind::notSignedIn);
  EXPECT_EQ(library.getBook("978-1"), nullptr);
  signInAndRefresh();
  awaitTask(LexivaneUserService().signOut());
  EXPECT_FALSE(library.isValid());
  EXPECT_EQ(library.bookCount(), 0);
}

TEST_F(LibraryTest, RefreshFollowsTheServiceAndKeepsTheAccountsOwnCollectionChanges)
{
  signInAndRefresh();
  const auto course = awaitTask(library.getCollections(Kind::course)).at(0);
  awaitTask(library.addBook("978-2", course));
  // The service drops 978-1, adds 978-3 and a collection, and renames the course.
  auto& service = fixture.service;
  service["books"].push_back({{"id", "978-3"}, {"file", "books/978-1.epub"}, {"version", "1"},
                              {"sizeBytes", service["books"][0]["sizeBytes"]},
                              {"sha256", service["books"][0]["sha256"]}});
  auto& robin = service["accounts"][0];
  robin["books"] = nlohmann::json::array({{{"id", "978-2"}}, {{"id", "978-3"}, {"acquiredOn", "2024-02-03"}}});
  robin["collections"] = nlohmann::json::parse(R"([{"id": "c-1", "name": "Course 2", "kind": 1, "books": []},
      {"id": "fav", "name": "Favorites", "kind": 2, "books": ["978-2"]},
      {"id": "new", "name": "Reading", "kind": 0, "books": ["978-3"]}])");
  changeService();
  journal.clear();
  awaitTask(library.refresh(nullptr));

  EXPECT_EQ(ids(books()), (std::vector<std::string>{"978-2", "978-3"}));
  EXPECT_EQ(journal, std::vector<std::string>{"JQUserBookListUpdatedNotification"});
  const auto renamed = awaitTask(library.getCollections(Kind::course));
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0]->getName(), "Course 2");
  EXPECT_EQ(ids(books(renamed[0])), std::vector<std::string>{"978-2"}) << "added here, kept; 978-1 left the library";
  const auto reading = awaitTask(library.getCollections(Kind::subject));
  ASSERT_EQ(reading.size(), 1u);
  EXPECT_EQ(ids(books(reading[0])), std::vector<std::string>{"978-3"});
  EXPECT_EQ(bookNamed("978-3")->metadata()->getAcquiredOn(), *Date::fromISO8601("2024-02-03T00:00:00Z"));
}

TEST_F(LibraryTest, ADamagedChangeOfTheServiceFailsTheRefreshAndKeepsTheLibrary)
{
  signInAndRefresh();
  fixture.writeDemoFile("service.json", "{ not json");
  const auto error = failureOf(library.refresh(nullptr));
  EXPECT_EQ(error.domain(), JQTaskErrorDomainEnum::service);
  EXPECT_EQ(library.bookCount(), 2);
  EXPECT_TRUE(library.isValid());
}

TEST_F(LibraryTest, FavoritesComeFirstAndExistForEveryAccount)
{
  fixture.service["accounts"][0]["collections"].push_back(
      nlohmann::json::parse(R"({"id": "more", "name": "Best", "kind": 2, "books": []})"));
  openSession();
  signInAndRefresh();
  EXPECT_EQ(names(awaitTask(library.getCollections(Kind::favorites))), (std::vector<std::string>{"Favorites", "Best"}));
  const auto favorites = awaitTask(library.getCollections(Kind::favorites)).at(0);
  EXPECT_EQ(favorites->getKind(), Kind::favorites);
  EXPECT_EQ(favorites->getBookCount(), 1);
  EXPECT_EQ(favorites->getIdentifier(), "fav");
  EXPECT_TRUE(favorites->getSubCategories().empty());

  awaitTask(LexivaneUserService().signOut());
  signInAndRefresh("sam");
  const auto samsFavorites = awaitTask(library.getCollections(Kind::favorites));
  ASSERT_EQ(names(samsFavorites), std::vector<std::string>{"Favorites"});
  EXPECT_EQ(samsFavorites[0]->getBookCount(), 0);
  EXPECT_TRUE(awaitTask(library.getCollections(Kind::course)).empty());
}

TEST_F(LibraryTest, MembershipChangesAreIdempotentAndReportTheCollection)
{
  signInAndRefresh();
  const auto favorites = awaitTask(library.getCollections(Kind::favorites)).at(0);
  std::vector<std::pair<std::string, std::int64_t>> reported;
  auto changes = library.observeBookListCategoryChanged().subscribe(
      [&](const std::shared_ptr<JQCategory>& category) { reported.emplace_back(category->getName(), category->getBookCount()); });
  EXPECT_FALSE(awaitTask(library.isBookInCategory("978-1", favorites)));
  awaitTask(library.addBook("978-1", favorites));
  awaitTask(library.addBook("978-1", favorites));
  EXPECT_TRUE(awaitTask(library.isBookInCategory("978-1", favorites)));
  awaitTask(library.removeBook("978-2", favorites));
  awaitTask(library.removeBook("978-2", favorites));
  EXPECT_FALSE(awaitTask(library.isBookInCategory("978-2", favorites)));
  EXPECT_FALSE(awaitTask(library.isBookInCategory("978-1", nullptr)));
  EXPECT_EQ(reported, (std::vector<std::pair<std::string, std::int64_t>>{
                          {"Favorites", 2}, {"Favorites", 2}, {"Favorites", 1}, {"Favorites", 1}}));

  const auto unknown = std::make_shared<JQCategory>(JQCategory::Fields{"nope", "Nope", Kind::favorites, 0});
  EXPECT_EQ(failureOf(library.addBook("978-1", unknown)).kind(), LexivaneError::Kind::notFound);
  EXPECT_EQ(failureOf(library.addBook("not-mine", favorites)).kind(), LexivaneError::Kind::notFound);
  changes.dispose();
}

// Account and collection ids are free text: "a" + "b/c" and "a/b" + "c" must stay two
// collections.
TEST_F(LibraryTest, CollectionsOfTwoAccountsNeverShareAKey)
{
  auto& accounts = fixture.service["accounts"];
  accounts.push_back(nlohmann::json::parse(R"({"id": "a", "guid": "g-a", "email": "a@example.org",
      "books": [{"id": "978-1"}], "collections": [{"id": "b/c", "name": "First", "kind": 1, "books": ["978-1"]}]})"));
  accounts.push_back(nlohmann::json::parse(R"({"id": "a/b", "guid": "g-ab", "email": "ab@example.org",
      "books": [{"id": "978-2"}], "collections": [{"id": "c", "name": "Second", "kind": 1, "books": ["978-2"]}]})"));
  openSession();
  signInAndRefresh("a");
  awaitTask(LexivaneUserService().signOut());
  signInAndRefresh("a/b");
  const auto courses = awaitTask(library.getCollections(Kind::course));
  ASSERT_EQ(names(courses), std::vector<std::string>{"Second"});
  EXPECT_EQ(ids(books(courses[0])), std::vector<std::string>{"978-2"});
  awaitTask(LexivaneUserService().signOut());
  signInAndRefresh("a");
  EXPECT_EQ(names(awaitTask(library.getCollections(Kind::course))), std::vector<std::string>{"First"});
}

TEST_F(LibraryTest, BooksAreSortedAndFilteredWithTiesById)
{
  signInAndRefresh();
  TestEpub sideBook;
  sideBook.title = "the annals of the harbour, 2nd edition"; // the same sort title as 978-2 but for case
  sideBook.creators = {{"Zed Young", ""}};
  sideBook.write(sideLoaded() / "Annals.epub");
  VirtualScheduler::current().advance(5);
  library.scanForSideLoadedBooks();

  EXPECT_EQ(ids(books()), (std::vector<std::string>{"978-2", "Annals.epub", "978-1"}))
      << "Annals ties by id; The Book of Tides sorts under Book";
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::author)),
            (std::vector<std::string>{"978-1", "978-2", "Annals.epub"}));
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::sideLoaded)), std::vector<std::string>{"Annals.epub"});
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::onDevice)), std::vector<std::string>{"Annals.epub"});
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::notOnDevice)), (std::vector<std::string>{"978-2", "978-1"}));
  EXPECT_EQ(library.bookCount(), 3);

  std::vector<std::string> activity;
  auto opened = library.observeBookActivity().subscribe([&](const std::string& id) { activity.push_back(id); });
  session->library()->bookWasOpened("978-1", false);
  VirtualScheduler::current().advance(10);
  session->library()->bookWasOpened("Annals.epub", true);
  EXPECT_EQ(activity, (std::vector<std::string>{"978-1", "Annals.epub"}));
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::lastOpened)),
            (std::vector<std::string>{"Annals.epub", "978-1", "978-2"}));
  EXPECT_EQ(ids(books(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::added)),
            (std::vector<std::string>{"Annals.epub", "978-1", "978-2"}))
      << "found after the library's books were added; those two tie";
  opened.dispose();
}

TEST_F(LibraryTest, OneBookObjectPerBookAndLookupByPath)
{
  signInAndRefresh();
  const auto listed = bookNamed("978-1");
  EXPECT_EQ(library.getBook("978-1"), listed);
  EXPECT_EQ(library.getBook("/somewhere/Library/978-1.epub"), listed) << "the file name of a downloaded book";
  EXPECT_EQ(library.getBook("/x/978-9"), nullptr);
  EXPECT_EQ(library.getBook(""), nullptr);
  EXPECT_EQ(bookNamed("978-1"), listed);
  TestEpub sideBook;
  sideBook.write(sideLoaded() / "978-1.epub");
  library.scanForSideLoadedBooks();
  const auto side = library.getBook(std::filesystem::path("/Downloads/978-1.epub"));
  ASSERT_TRUE(side);
  EXPECT_TRUE(side->isSideLoaded()) << "a side-loaded file of that name comes first";
  EXPECT_NE(side, listed);
}

TEST_F(LibraryTest, SearchComparesTitlesAndAuthorsWithoutCaseOrAccents)
{
  TestEpub accented;
  accented.title = "Crème Brûlée for Sailors";
  accented.creators = {{"Zoë Núñez", ""}};
  setBook("978-1", accented);
  openSession();
  signInAndRefresh();
  const auto all = books();
  const auto search = [&](const std::string& query, JQSearchOptionEnum option) {
    std::vector<std::string> hits;
    for (const auto& result : awaitTask(library.search(query, all, option)))
      hits.push_back(result->getBookIdentifier() + (result->isTitleHit() ? " title" : "") +
                     (result->isAuthorHit() ? " author" : "") + (result->hasTextHits() ? " text" : ""));
    return hits;
  };
  EXPECT_EQ(search("  BRULEE ", JQSearchOptionEnum::titlesAndAuthors),
            (std::vector<std::string>{"978-2", "978-1 title"}));
  EXPECT_EQ(search("nunez", JQSearchOptionEnum::titlesAndAuthors), (std::vector<std::string>{"978-2", "978-1 author"}));
  EXPECT_EQ(search("ortiz", JQSearchOptionEnum::titlesAndAuthors), (std::vector<std::string>{"978-2 author", "978-1"}));
  EXPECT_EQ(search("   ", JQSearchOptionEnum::titlesAndAuthors), (std::vector<std::string>{"978-2", "978-1"}));
  EXPECT_EQ(search("ortiz", JQSearchOptionEnum::content), (std::vector<std::string>{"978-2", "978-1"}));
}

} // namespace
