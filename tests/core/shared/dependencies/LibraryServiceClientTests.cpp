#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"

#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/dependencies/mocks/MockJQCategory.h"
#include "dependencies/Outcome.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoTokenStore.h"
#include "support/InContext.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace library_service_client_tests {

namespace {

using outcome::show;
using Category = LibraryServiceClient::Category;
using Books = LibraryServiceClient::Books;

std::string ids(const Books& books)
{
  std::string text;
  for (const auto& book : books)
    text += (text.empty() ? "" : ",") + book->id();
  return "[" + text + "]";
}

std::string names(const LibraryServiceClient::Categories& categories)
{
  std::string text;
  for (const auto& category : categories)
    text += (text.empty() ? "" : ",") + category->getIdentifier() + ":" + category->getName();
  return "[" + text + "]";
}

std::string returns() { return "returns"; }

std::string joined(const std::vector<std::string>& texts)
{
  std::string text;
  for (const auto& each : texts)
    text += (text.empty() ? "" : ",") + show(each);
  return "[" + text + "]";
}

std::string progressText(const std::vector<ProgressEvent>& events)
{
  std::string text;
  for (const auto& event : events) {
    if (!text.empty())
      text += " ";
    if (std::holds_alternative<ProgressStarted>(event))
      text += "started";
    else if (const auto* update = std::get_if<ProgressUpdate>(&event))
      text += show(update->fraction);
    else
      text += "finished";
  }
  return text;
}

// A call's result as text, or Lexivane's error it failed with.
std::string outcomeOf(const std::function<std::string()>& call)
{
  try {
    return call();
  } catch (const LexivaneError& error) {
    return "error " + std::to_string(static_cast<int>(error.kind())) + "/" + std::to_string(error.code()) + " " +
           error.message();
  }
}

// The shipped side-loaded sample in the folder while it lives, taken up by `scan` and
// dropped again afterwards, also when the call in between fails.
class SampleInFolder {
public:
  SampleInFolder(const std::filesystem::path& folder, std::function<void()> scan)
      : file_(folder / "Garden-Notes.epub"), scan_(std::move(scan))
  {
    std::filesystem::copy_file(LEXISHELF_RESOURCES_DIR "/demo-service/sideload-samples/Garden-Notes.epub", file_,
                               std::filesystem::copy_options::overwrite_existing);
    scan_();
    VirtualScheduler::current().runUntilIdle();
  }
  ~SampleInFolder()
  {
    std::filesystem::remove(file_);
    scan_();
    VirtualScheduler::current().runUntilIdle();
  }
  SampleInFolder(const SampleInFolder&) = delete;
  SampleInFolder& operator=(const SampleInFolder&) = delete;

  std::string path() const { return file_.string(); }

private:
  std::filesystem::path file_;
  std::function<void()> scan_;
};

// A session over the small demo service, signed out until a test signs robin in, with a
// side-loaded folder that starts empty.
class LibraryServiceClientLive : public testing::Test {
public:
  void SetUp() override
  {
    std::filesystem::create_directories(sideLoaded());
    fixture.config->sideLoadedFolder = sideLoaded().string();
    fixture.configure();
    session = fixture.createSession();
    ASSERT_TRUE(session);
    session->applicationStartup();
  }

  void signInAndRefresh()
  {
    awaitTask(LexivaneUserService().signIn(fixture.tokens().issueSignInToken("robin"), nullptr));
    awaitTask(LexivaneLibraryService().refresh(nullptr));
  }

  std::filesystem::path sideLoaded() const { return fixture.root() / "side-loaded"; }

  Category collection(const std::string& identifier) const
  {
    for (auto kind : {JQCategoryKindEnum::course, JQCategoryKindEnum::favorites})
      for (const auto& category : awaitTask(LexivaneLibraryService().getCollections(kind)))
        if (category->getIdentifier() == identifier)
          return category;
    return nullptr;
  }

  LibraryServiceClient live = DependencyKey<LibraryServiceClient>::liveValue();
  DemoServiceFixture fixture;
  std::shared_ptr<Session> session;
};

// One call, written once, run through the client and straight on Lexivane's service;
// each call leaves the library as it found it.
struct ForwardedCall {
  std::string endpoint;
  std::function<std::string(const LibraryServiceClient&)> viaClient;
  std::function<std::string(LexivaneLibraryService&)> direct;
};

template <class F>
ForwardedCall forwarded(std::string endpoint, F call)
{
  return {std::move(endpoint),
          [call](const LibraryServiceClient& client) { return outcomeOf([&] { return call(client); }); },
          [call](LexivaneLibraryService& service) { return outcomeOf([&] { return call(service); }); }};
}

TEST_F(LibraryServiceClientLive, EveryEndpointAnswersWhatLexivanesLibraryAnswersForTheAccountOfTheMoment)
{
  const auto favorites = [this] { return collection("fav"); };
  const auto all = JQLibraryFilterEnum::all;
  const auto byTitle = JQLibrarySortOrderEnum::title;
  const std::vector<ForwardedCall> calls = {
      forwarded("isValid", [](auto& l) { return show(l.isValid()); }),
      forwarded("bookCount", [](auto& l) { return show(l.bookCount()); }),
      forwarded("getCollections",
                [](auto& l) {
                  return names(awaitTask(l.getCollections(JQCategoryKindEnum::favorites))) +
                         names(awaitTask(l.getCollections(JQCategoryKindEnum::course)));
                }),
      forwarded("getBooks", [=](auto& l) { return ids(awaitTask(l.getBooks(nullptr, all, byTitle))); }),
      forwarded("getBooks of a collection",
                [=](auto& l) { return ids(awaitTask(l.getBooks(favorites(), all, JQLibrarySortOrderEnum::added))); }),
      forwarded("isBookInCategory",
                [=](auto& l) {
                  return show(awaitTask(l.isBookInCategory("978-2", favorites()))) + " " +
                         show(awaitTask(l.isBookInCategory("978-1", favorites()))) + " " +
                         show(awaitTask(l.isBookInCategory("978-2", nullptr)));
                }),
      forwarded("addBook, removeBook and the changed collection",
                [=](auto& l) {
                  std::vector<std::string> changed;
                  auto subscription = l.observeBookListCategoryChanged().sink(
                      [&](const Category& c) { changed.push_back(c->getName()); });
                  awaitTask(l.addBook("978-1", favorites()));
                  const bool added = awaitTask(l.isBookInCategory("978-1", favorites()));
                  awaitTask(l.removeBook("978-1", favorites()));
                  return show(added) + " " + show(awaitTask(l.isBookInCategory("978-1", favorites()))) + " " +
                         std::to_string(changed.size()) + " changes of " + (changed.empty() ? "" : changed.front());
                }),
      forwarded("addBook to a collection the account lacks",
                [](auto& l) {
                  awaitTask(l.addBook("978-1", std::make_shared<JQCategory>(JQCategory::Fields{"no-such", "Gone"})));
                  return returns();
                }),
      forwarded("getBook", [](auto& l) { return show(l.getBook("/anywhere/978-1")) + show(l.getBook("/anywhere/9")); }),
      forwarded("scanForSideLoadedBooks and the two streams",
                [this](auto& l) {
                  int listChanges = 0;
                  std::vector<std::string> activity;
                  auto lists = l.observeBookListChanged().sink([&] { ++listChanges; });
                  auto activities = l.observeBookActivity().sink([&](const std::string& a) { activity.push_back(a); });
                  std::shared_ptr<Book> book;
                  std::int64_t count = 0;
                  {
                    SampleInFolder sample(sideLoaded(), [&] { l.scanForSideLoadedBooks(); });
                    book = l.getBook(sample.path());
                    count = l.bookCount();
                  }
                  return (book ? book->id() : "none") + " " + show(count) + " " + show(l.bookCount()) + " " +
                         std::to_string(listChanges) + " list changes, activity " + joined(activity);
                }),
      forwarded("refresh with progress",
                [](auto& l) {
                  std::vector<ProgressEvent> events;
                  awaitTask(l.refresh([&](const ProgressEvent& event) { events.push_back(event); }));
                  return progressText(events);
                }),
      forwarded("refresh without progress", [](auto& l) { return awaitTask(l.refresh(nullptr)), returns(); }),
      forwarded("refresh while offline",
                [](auto& l) {
                  NetworkMonitor::shared().setSimulatedOffline(true);
                  auto online = [] { NetworkMonitor::shared().setSimulatedOffline(false); };
                  try {
                    awaitTask(l.refresh(nullptr));
                  } catch (...) {
                    online();
                    throw;
                  }
                  online();
                  return returns();
                }),
      forwarded("search",
                [=, this](auto& l) {
                  SampleInFolder sample(sideLoaded(), [&] { l.scanForSideLoadedBooks(); });
                  const auto books = awaitTask(l.getBooks(nullptr, all, byTitle));
                  std::string found;
                  for (const auto& result : awaitTask(l.search("GARDEN", books, JQSearchOptionEnum::titlesAndAuthors)))
                    found += result->getBookIdentifier() + (result->isTitleHit() ? "+ " : "- ");
                  return found;
                }),
  };

  // Signed out first: Lexivane's answers and failures, then robin's library.
  for (bool signedIn : {false, true}) {
    if (signedIn)
      signInAndRefresh();
    for (const auto& call : calls) {
      SCOPED_TRACE(call.endpoint + (signedIn ? ", signed in" : ", signed out"));
      LexivaneLibraryService lexivane;
      const auto expected = call.direct(lexivane);
      withExpectedIssues(0, [&] { EXPECT_EQ(call.viaClient(live), expected); });
    }
  }
}

TEST_F(LibraryServiceClientLive, WhatTheRowsAboveRestOn)
{
  signInAndRefresh();
  EXPECT_TRUE(live.isValid());
  EXPECT_EQ(live.bookCount(), 2);
  EXPECT_EQ(names(awaitTask(live.getCollections(JQCategoryKindEnum::favorites))), "[fav:Favorites]");
  EXPECT_EQ(ids(awaitTask(live.getBooks(collection("fav"), JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title))),
            "[978-2]");

  std::vector<ProgressEvent> events;
  awaitTask(live.refresh([&](const ProgressEvent& event) { events.push_back(event); }));
  EXPECT_EQ(progressText(events), "0 0.25 0.5 0.75 1");

  SampleInFolder sample(sideLoaded(), [&] { live.scanForSideLoadedBooks(); });
  EXPECT_EQ(live.bookCount(), 3);
  const auto sideLoadedBook = live.getBook(sample.path());
  ASSERT_NE(sideLoadedBook, nullptr);
  const auto results = awaitTask(live.search("GARDEN", {sideLoadedBook}, JQSearchOptionEnum::titlesAndAuthors));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]->isTitleHit());
}

TEST_F(LibraryServiceClientLive, AFailingGetBooksReachesTheCallerAsLexivanesErrorWithNoList)
{
  // Signed out, Lexivane's library refuses the list.
  std::string failure;
  try {
    const auto books = awaitTask(live.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title));
    failure = "a list of " + std::to_string(books.size());
  } catch (const LexivaneError& error) {
    failure = error.kind() == LexivaneError::Kind::notSignedIn ? "notSignedIn" : error.message();
  }
  EXPECT_EQ(failure, "notSignedIn");
}

// The shared value of tests and previews.
TEST(LibraryServiceClientMocks, AnEmptyInvalidLibraryWithOneCollectionAndTwoSampleBooks)
{
  for (RunContext context : {RunContext::test, RunContext::preview}) {
    InContext in(context);
    const auto library = libraryService(DependencyValues());
    withExpectedIssues(0, [&] {
      EXPECT_FALSE(library.isValid());
      EXPECT_EQ(library.bookCount(), 0);
      EXPECT_EQ(outcome::of(library.observeBookListChanged()), "0 values, completed");
      EXPECT_EQ(outcome::of(library.observeBookActivity()), "0 values, completed");
      EXPECT_EQ(outcome::of(library.observeBookListCategoryChanged()), "0 values, completed");
      EXPECT_EQ(library.getBook("/any/978-1"), nullptr);
      library.scanForSideLoadedBooks();
      EXPECT_EQ(outcome::of(library.search("tides", {}, JQSearchOptionEnum::content)), "empty");

      for (auto kind : {JQCategoryKindEnum::subject, JQCategoryKindEnum::course, JQCategoryKindEnum::favorites}) {
        const auto collections = awaitTask(library.getCollections(kind));
        ASSERT_EQ(collections.size(), 1u);
        EXPECT_NE(std::dynamic_pointer_cast<MockJQCategory>(collections[0]), nullptr);
        EXPECT_EQ(collections[0]->getKind(), JQCategoryKindEnum::favorites);
        EXPECT_FALSE(awaitTask(library.isBookInCategory("978-1", collections[0])));
        awaitTask(library.addBook("978-1", collections[0]));
        EXPECT_FALSE(awaitTask(library.isBookInCategory("978-1", collections[0]))) << "nothing is kept";
        awaitTask(library.removeBook("978-1", collections[0]));
      }

      std::set<std::shared_ptr<Book>> seen;
      std::set<std::string> identifiers;
      for (int call = 0; call < 2; ++call) {
        const auto books = awaitTask(library.getBooks(nullptr, JQLibraryFilterEnum::onDevice,
                                                      JQLibrarySortOrderEnum::lastOpened));
        ASSERT_EQ(books.size(), 2u);
        for (const auto& book : books) {
          const auto mock = std::dynamic_pointer_cast<MockBook>(book);
          ASSERT_NE(mock, nullptr);
          EXPECT_FALSE(mock->isDownloaded());
          seen.insert(book);
          identifiers.insert(book->id());
        }
        EXPECT_NE(books[0]->metadata(), books[1]->metadata()) << "each book has its own metadata";
      }
      EXPECT_EQ(seen.size(), 4u) << "new books at every call";
      EXPECT_EQ(identifiers.size(), 4u);

      int progressCalls = 0;
      awaitTask(library.refresh([&](const ProgressEvent&) { ++progressCalls; }));
      awaitTask(library.refresh(nullptr));
      EXPECT_EQ(progressCalls, 0);
    });
  }
}

TEST(LibraryServiceClientMocks, AsynchronousAnswersComeOnALaterTurn)
{
  InContext in(RunContext::test);
  const auto library = libraryService(DependencyValues());
  auto handle = spawn(
      [](LibraryServiceClient client) -> Task<Books> {
        auto books = client.getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title);
        co_return co_await books;
      },
      library);
  EXPECT_FALSE(handle.isFinished());
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(handle.result().size(), 2u);
}

} // namespace

}  // namespace library_service_client_tests
