#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/configuration/MockAppConfiguration.h"
#include "core/shared/dependencies/AskwynServiceClient.h"
#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/dependencies/LocationsClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/dependencies/SessionClient.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/dependencies/UserServiceClient.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/lexivane/library/LexivaneLibraryService.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/demo/DemoSignInPage.h"
#include "support/lexivane/AwaitTask.h"
#include "support/lexivane/DemoServiceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace library_over_demo_service_tests {

namespace {

using BookList = LibraryViewModel_V2::BookList;

void settle() { VirtualScheduler::current().runUntilIdle(); }

std::vector<std::string> idsOf(const std::optional<BookList>& books)
{
  std::vector<std::string> ids;
  for (const auto& book : books.value_or(BookList()))
    ids.push_back(book->bookid());
  return ids;
}

DependencyValues liveClients()
{
  auto values = DependencyValues::current();
  values.set(DependencyKey<UserServiceClient>::liveValue());
  values.set(DependencyKey<SessionClient>::liveValue());
  values.set(DependencyKey<NotificationCenterClient>::liveValue());
  values.set(DependencyKey<AnonymousUserStorageEntityClient>::liveValue());
  values.set(DependencyKey<TovarinUserStorageEntityClient>::liveValue());
  values.set(DependencyKey<AskwynServiceClient>::liveValue());
  values.set(DependencyKey<LocationsClient>::liveValue());
  values.set(DependencyKey<LibraryServiceClient>::liveValue());
  return values;
}

// The shipped demo service with Robin signed in through its account chooser, and the
// library model made active as the library window makes it, on the virtual clock.
class LibraryOverDemoService : public testing::Test {
protected:
  void SetUp() override
  {
    std::filesystem::copy(LEXISHELF_RESOURCES_DIR "/demo-service", framework.demoDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    edition->setUrlScheme("LexiShelf");
    LexivaneSession::configure(edition, true);
    session = framework.createSession();
    session->applicationStartup();
    settle();
    user = std::make_shared<UserViewModel>();
    DemoSignInPage::queueAccount("robin");
    awaitTask(user->startWebAuthSession());
    settle();
    ASSERT_TRUE(user->signedIn.value());
    library = user->libraryViewModel_V2();
    library->onOpenBook = [this](const std::shared_ptr<BookViewModel>& book, const LibraryViewModel_V2::Link& link) {
      opened.push_back(book->bookid() + (link ? " by link" : ""));
    };
    subscriptions.push_back(library->_favoritesNotifications.sink(
        [this](const LibraryViewModel_V2::FavoritesNotification& message) { messages.push_back(message.title); }));
    subscriptions.push_back(library->_errors.sink([this](const ErrorMessage& error) { errors.push_back(error.title); }));
    library->bindLinkHandling([this] {
      ++questions;
      return Observable<bool>::just(answer);
    });
    library->setActive(true);
    settle();
  }
  void TearDown() override
  {
    NetworkMonitor::shared().setSimulatedOffline(false);
    subscriptions.clear();
    library.reset();
    user.reset();
    settle();
  }

  std::shared_ptr<BookViewModel> shown(const std::string& id) const
  {
    for (const auto& book : library->_myLibraryBooks.value().value_or(BookList()))
      if (book->bookid() == id)
        return book;
    return nullptr;
  }
  std::vector<std::string> favoritesInService() const
  {
    LexivaneLibraryService service;
    const auto collections = awaitTask(service.getCollections(JQCategoryKindEnum::favorites));
    std::vector<std::string> ids;
    for (const auto& book :
         awaitTask(service.getBooks(collections.at(0), JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::title)))
      ids.push_back(book->id());
    return ids;
  }
  void openLink(const std::string& text)
  {
    user->links = session->createLink(text);
    settle();
  }

  DependencyScope scope{liveClients()};
  DemoServiceFixture framework;
  std::shared_ptr<MockAppConfiguration> edition = std::make_shared<MockAppConfiguration>();
  std::shared_ptr<Session> session;
  std::shared_ptr<UserViewModel> user;
  std::shared_ptr<LibraryViewModel_V2> library;
  std::vector<std::string> opened;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  int questions = 0;
  bool answer = false;
  Cancellables subscriptions;
};

TEST_F(LibraryOverDemoService, ShowsTheAccountsBooksInLastOpenedOrderWithOneViewModelPerBookAcrossRebuilds)
{
  const auto books = library->_myLibraryBooks.value();
  ASSERT_EQ(idsOf(books).size(), 7u);
  const auto lastOpenedFirst = awaitTask(
      LexivaneLibraryService().getBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::lastOpened));
  std::vector<std::string> expected;
  for (const auto& book : lastOpenedFirst)
    expected.push_back(book->id());
  EXPECT_EQ(idsOf(books), expected);
  EXPECT_EQ(library->_favoriteBooks.value().has_value(), true);

  NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
  settle();
  const auto again = library->_myLibraryBooks.value();
  ASSERT_EQ(again->size(), books->size());
  for (std::size_t i = 0; i < books->size(); ++i)
    EXPECT_EQ(again->at(i), books->at(i)) << "the same view model for " << books->at(i)->bookid();
}

TEST_F(LibraryOverDemoService, FavouritingABookAndTakingItOffAgain)
{
  const std::string id = "9780000000026";
  ASSERT_FALSE(shown(id)->isFavorite().value());
  for (int click = 0; click < 5; ++click) {
    shown(id)->addToFavorites();
    VirtualScheduler::current().advance(0.05);
  }
  settle();
  const auto added = favoritesInService();
  EXPECT_EQ(std::count(added.begin(), added.end(), id), 1);
  EXPECT_TRUE(shown(id)->isFavorite().value());
  const auto listed = idsOf(library->_favoriteBooks.value());
  EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << "the favourites list follows the service";
  ASSERT_EQ(messages.size(), 1u) << "five clicks within 300 ms change it once";

  shown(id)->removeFromFavorites();
  settle();
  const auto service = favoritesInService();
  EXPECT_EQ(std::find(service.begin(), service.end(), id), service.end());
  EXPECT_FALSE(shown(id)->isFavorite().value());
  const auto favorites = idsOf(library->_favoriteBooks.value());
  EXPECT_EQ(std::find(favorites.begin(), favorites.end(), id), favorites.end());
  ASSERT_EQ(messages.size(), 2u);
  const auto title = shown(id)->getTitle();
  EXPECT_EQ(messages[0], "“" + title + "” was added to your Favorites.");
  EXPECT_EQ(messages[1], "“" + title + "” was removed from your Favorites.");
}

TEST_F(LibraryOverDemoService, ARefreshWhileOfflineEndsOnceAndKeepsTheList)
{
  const auto before = library->_myLibraryBooks.value();
  std::vector<bool> updating;
  subscriptions.push_back(library->isUpdating.publisher().sink([&](bool value) { updating.push_back(value); }));
  int licenseUpdates = 0;
  library->onLicenseUpdated = [&] { ++licenseUpdates; };
  NetworkMonitor::shared().setSimulatedOffline(true);
  library->updateAction.execute();
  settle();
  EXPECT_EQ(updating, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(licenseUpdates, 1) << "no second update";
  EXPECT_EQ(idsOf(library->_myLibraryBooks.value()), idsOf(before));
  EXPECT_FALSE(library->isUpdating.value());
}

TEST_F(LibraryOverDemoService, BookLinksOpenABookOnTheDeviceAskAboutOneInTheCloudAndReportOneNotInTheAccount)
{
  const std::string onDevice = "9780000000033";
  const std::string inCloud = "9780000000040";
  awaitTask(shown(onDevice)->downloadAsset());
  settle();
  ASSERT_TRUE(shown(onDevice)->book()->isDownloaded());

  openLink("zpx://book/" + onDevice);
  EXPECT_EQ(opened, std::vector<std::string>{onDevice + " by link"});
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(user->links.value(), nullptr) << "the link was taken over";

  answer = false;
  openLink("zpx://book/" + inCloud);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(opened.size(), 1u) << "\"No\" gives nothing";
  EXPECT_FALSE(shown(inCloud)->book()->isDownloaded());

  answer = true;
  openLink("zpx://book/" + inCloud);
  EXPECT_EQ(questions, 2);
  EXPECT_TRUE(shown(inCloud)->book()->isDownloaded()) << "\"Yes\" downloads first";
  EXPECT_EQ(opened.back(), inCloud + " by link");

  int refreshes = 0;
  subscriptions.push_back(library->updateAction.executing().sink([&](bool running) { refreshes += running; }));
  user->links = session->createLink("zpx://book/9789999999999");
  VirtualScheduler::current().advance(0.9);
  EXPECT_EQ(refreshes, 0);
  VirtualScheduler::current().advance(0.5);
  EXPECT_EQ(refreshes, 1) << "one update a second after the miss";
  settle();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(errors, std::vector<std::string>{"Unable to Open Book"});
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(LibraryOverDemoService, ALibrarySearchLinkAndTheTitleAuthorAndContentSearches)
{
  std::vector<std::string> terms;
  subscriptions.push_back(library->_libraryTerms.sink([&](const std::string& text) { terms.push_back(text); }));
  openLink("zpx://library/search?q=tides");
  EXPECT_EQ(terms, std::vector<std::string>{"tides"});

  const auto first = shown("9780000000064");
  ASSERT_NE(first, nullptr);
  const auto titleWord = std::string("Star Charts");
  const auto authorWord = first->getAuthor().substr(0, first->getAuthor().find(' '));
  std::vector<std::string> byTitle, byAuthor;
  subscriptions.push_back(library->searchAndExecuteAction.elements().sink(
      [&](const BookList& books) { (byTitle.empty() ? byTitle : byAuthor) = idsOf(books); }));
  library->searchAndExecuteAction.execute(titleWord);
  settle();
  library->searchAndExecuteAction.execute(authorWord);
  settle();
  EXPECT_EQ(byTitle, std::vector<std::string>{"9780000000064"});
  EXPECT_NE(std::find(byAuthor.begin(), byAuthor.end(), "9780000000064"), byAuthor.end()) << authorWord;

  std::vector<std::string> content;
  subscriptions.push_back(library->contentSearchAction.elements().sink(
      [&](const LibraryViewModel_V2::ContentResults& results) {
        for (const auto& each : results)
          content.push_back(each->bookViewModel->bookid() + (each->name.empty() ? " untitled" : ""));
      }));
  awaitTask(shown("9780000000019")->downloadAsset());
  library->contentSearchAction.execute("tide");
  settle();
  EXPECT_NE(std::find(content.begin(), content.end(), "9780000000019"), content.end())
      << "a downloaded book's text is searched";
}

} // namespace

}  // namespace library_over_demo_service_tests
