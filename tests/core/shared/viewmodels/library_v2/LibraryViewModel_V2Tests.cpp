#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "FakeLibraryService.h"
#include "core/mac/app/ShowNotification.h"
#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/dependencies/NotificationCenterClient.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/ShelfViewModel.h"
#include "platform/dependencies/DependencyScope.h"
#include "platform/dependencies/IssueReporting.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/lexivane/library/JQAssetEventsMonitor.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/reactive/PublishSubject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BookList = LibraryViewModel_V2::BookList;

std::shared_ptr<JQLink> linkTo(const std::string& text) { return JQLink::create(text, {}); }
std::shared_ptr<JQLink> bookLink(const std::string& id) { return linkTo("zpx://book/" + id); }

std::vector<std::string> bookIdsOf(const std::optional<BookList>& books)
{
  std::vector<std::string> ids;
  if (books)
    for (const auto& book : *books)
      ids.push_back(book->bookid());
  return ids;
}

// The library model over a fake library service, with its callbacks recorded, on the
// virtual clock; made as the user view model makes it.
class Library : public testing::Test {
protected:
  using Link = LibraryViewModel_V2::Link;

  void SetUp() override
  {
    service->books = {FakeLibraryService::book("a"), FakeLibraryService::book("b"), FakeLibraryService::book("c")};
    service->favorites = {"b"};
  }
  void TearDown() override
  {
    model.reset();
    settle();
  }

  static void settle() { VirtualScheduler::current().runUntilIdle(); }
  static void advance(double seconds) { VirtualScheduler::current().advance(seconds); }

  const std::shared_ptr<LibraryViewModel_V2>& make()
  {
    auto values = DependencyValues::current();
    values.set(service->client());
    values.set(AnalyticsClient{.log = [this](AnalyticsEvent event, const AnalyticsParameters&) {
      events.emplace_back(name(event));
    }});
    values.set(DependencyKey<NotificationCenterClient>::liveValue());
    scope_.emplace(values);
    model = std::make_shared<LibraryViewModel_V2>(hasExplore, links);
    model->onLicenseUpdated = [this] { ++licenseUpdates; };
    model->onDidHandleLink = [this] { ++handledLinks; };
    model->onOpenBook = [this](const std::shared_ptr<BookViewModel>& book, const Link& link) {
      opened.push_back(book->bookid() + (link ? " " + link->getIsbn() : ""));
    };
    subscriptions.push_back(model->_myLibraryBooks.sink([this](const std::optional<BookList>& books) {
      if (books)
        published.push_back(bookIdsOf(books));
    }));
    subscriptions.push_back(model->_favoriteBooks.sink([this](const std::optional<BookList>& books) {
      if (books)
        favoritesPublished.push_back(bookIdsOf(books));
    }));
    subscriptions.push_back(model->_favoritesNotifications.sink([this](const LibraryViewModel_V2::FavoritesNotification& message) {
      messages.push_back((message.category == MyNotificationCategories::favoriteAdded ? "added: " : "removed: ") +
                         message.title);
    }));
    subscriptions.push_back(model->_errors.sink([this](const ErrorMessage& error) { errors.push_back(error.title); }));
    subscriptions.push_back(model->isUpdating.publisher().sink([this](bool updating) { updating_.push_back(updating); }));
    return model;
  }
  const std::shared_ptr<LibraryViewModel_V2>& activate()
  {
    if (!model)
      make();
    model->setActive(true);
    settle();
    return model;
  }
  std::shared_ptr<BookViewModel> shown(const std::string& id) const
  {
    for (const auto& book : model->_myLibraryBooks.value().value_or(BookList()))
      if (book->bookid() == id)
        return book;
    return nullptr;
  }

  std::shared_ptr<FakeLibraryService> service = std::make_shared<FakeLibraryService>();
  PublishSubject<bool> hasExplore;
  PublishSubject<Link> links;
  std::shared_ptr<LibraryViewModel_V2> model;
  std::vector<std::vector<std::string>> published;
  std::vector<std::vector<std::string>> favoritesPublished;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> events;
  std::vector<std::string> opened;
  std::vector<bool> updating_;
  int licenseUpdates = 0;
  int handledLinks = 0;
  Cancellables subscriptions;

private:
  std::optional<DependencyScope> scope_;
};

TEST_F(Library, FetchesTheBookListOnlyOnceActiveAndStartsOneUpdateWhileTheLibraryIsInvalid)
{
  service->valid = false;
  make();
  settle();
  EXPECT_EQ(service->count("getBooks all"), 0) << "nothing before the screens are active";
  EXPECT_EQ(service->count("getBooks favorites"), 1) << "the favourites, once, at creation";
  EXPECT_TRUE(published.empty());

  activate();
  EXPECT_EQ(service->count("refresh"), 1);
  EXPECT_EQ(published.back(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(licenseUpdates, 1);
  EXPECT_EQ(updating_, (std::vector<bool>{false, true, false}));
}

TEST_F(Library, ARefreshThatFailsEndsTheUpdateOnceKeepsTheListAndStartsNoFurtherUpdate)
{
  activate();
  const auto before = published.size();
  service->valid = false;
  service->refreshFails = true;
  // The reason comes while the update still runs, so its end can be told apart.
  std::vector<std::string> failures;
  subscriptions.push_back(model->_updateFailures.sink([&](const std::string& reason) {
    failures.push_back(reason + (model->isUpdating.value() ? " while updating" : " after"));
  }));
  model->updateAction.execute();
  model->updateAction.execute(); // refused while running
  settle();
  EXPECT_EQ(service->count("refresh"), 1) << "neither the second execute nor the rebuild after it starts one";
  EXPECT_EQ(licenseUpdates, 1);
  EXPECT_EQ(updating_, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(failures, (std::vector<std::string>{"offline while updating"}));
  ASSERT_EQ(published.size(), before + 1);
  EXPECT_EQ(published.back(), (std::vector<std::string>{"a", "b", "c"}));

  // A later change of the list still checks the library.
  NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
  settle();
  EXPECT_EQ(service->count("refresh"), 2);  EXPECT_EQ(failures.size(), 2u);

  service->refreshFails = false;
  model->updateAction.execute();
  settle();
  EXPECT_EQ(failures.size(), 2u) << "a refresh that succeeds reports no failure";
}

TEST_F(Library, AFailedFetchPublishesNothingAndTheLastListStays)
{
  activate();
  const auto before = published.size();
  service->booksFail = true;
  NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
  model->_refreshFavorites.accept();
  settle();
  EXPECT_EQ(published.size(), before);
  EXPECT_EQ(bookIdsOf(model->_myLibraryBooks.value()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(bookIdsOf(model->_favoriteBooks.value()), (std::vector<std::string>{"b"}));
}

TEST_F(Library, EveryBookEventRebuildsTheListWithOneSharedViewModelPerBook)
{
  activate();
  const auto first = shown("a");
  first->isFavorite() = true;
  service->books.push_back(FakeLibraryService::book("side", true, true));
  const char* events[] = {JQUserEventsMonitor::UserBookListUpdatedNotification,
                          BookViewModel::bookRemovedFromDeviceNotification,
                          JQAssetEventsMonitor::AssetWasInstalledNotification,
                          JQAssetEventsMonitor::AssetWillBeRemovedNotification};
  std::shared_ptr<BookViewModel> lastSideLoaded;
  for (const auto* event : events) {
    const auto before = published.size();
    NotificationCenter::defaultCenter().post(event);
    settle();
    ASSERT_EQ(published.size(), before + 1) << event;
    EXPECT_EQ(shown("a"), first) << event;
    EXPECT_NE(shown("side"), lastSideLoaded) << "a side-loaded book gets a new view model: " << event;
    lastSideLoaded = shown("side");
    EXPECT_EQ(model->_bookMap.at("side"), lastSideLoaded);
  }
  for (const auto* notice : {"a", ""}) {
    const auto before = published.size();
    service->activity.onNext(notice);
    settle();
    EXPECT_EQ(published.size(), before + 1) << "the library's activity: '" << notice << "'";
  }
  service->books.clear();
  NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
  settle();
  EXPECT_EQ(published.back(), std::vector<std::string>{}) << "an empty answer is an empty list";
  EXPECT_EQ(model->_bookMap.size(), 4u);
}

TEST_F(Library, AnUpdateEndingWithTheFrameworksBookEventsPublishesTheListOnceAndStartsNoFurtherUpdate)
{
  struct Case {
    const char* name;
    bool refreshFails;
    std::vector<std::string> listAfter;
  } cases[] = {
      {"the list changed", false, {"a", "d"}},
      {"the refresh failed", true, {"a", "d"}},
  };
  service->booksAfterRefresh = {FakeLibraryService::book("a"), FakeLibraryService::book("d")};
  activate();
  for (const auto& each : cases) {
    service->valid = !each.refreshFails;
    service->refreshFails = each.refreshFails;
    service->calls.clear();
    const auto before = published.size();
    model->updateAction.execute();
    advance(service->refreshSeconds);
    ASSERT_FALSE(model->isUpdating.value()) << each.name;
    // As the framework tells of a changed list, while the update's own rebuild waits
    // for the service.
    NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
    service->activity.onNext("");
    settle();
    EXPECT_EQ(published.size(), before + 1) << each.name;
    EXPECT_EQ(published.back(), each.listAfter) << each.name;
    EXPECT_EQ(service->count("refresh"), 1) << each.name;
  }
}

TEST_F(Library, ARebuildKeepsTheHandlersAShelfGaveABook)
{
  activate();
  std::vector<std::string> shelfErrors;
  shown("a")->onError = [&](const ErrorMessage& error) { shelfErrors.push_back(error.title); };
  NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
  settle();
  shown("a")->onError({"Download failed.", ""});
  EXPECT_EQ(shelfErrors, std::vector<std::string>{"Download failed."});
  EXPECT_TRUE(errors.empty());
  shown("b")->onError({"Download failed.", ""});
  EXPECT_EQ(errors, std::vector<std::string>{"Download failed."}) << "a book without its own handler reports to the library";
}

TEST_F(Library, ABookAsksToOpenFinishesADownloadOrFailsThroughTheLibrary)
{
  activate();
  shown("a")->onOpenBookRequest(shown("a"));
  EXPECT_EQ(opened, std::vector<std::string>{"a"});

  std::vector<std::string> downloaded;
  subscriptions.push_back(AnyCancellable(model->bookDownloaded().subscribe(
      [&](const std::shared_ptr<BookViewModel>& book) { downloaded.push_back(book->bookid()); })));
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "web";
  fields.kind = "Online Resource";
  service->books.push_back(std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(fields)));
  NotificationCenter::defaultCenter().post(JQUserEventsMonitor::UserBookListUpdatedNotification);
  settle();
  shown("b")->onSuccessfulDownload(shown("b"));
  shown("web")->onSuccessfulDownload(shown("web"));
  EXPECT_EQ(downloaded, std::vector<std::string>{"b"}) << "only e-books count";

  shown("c")->onError({"Download failed", "why"});
  EXPECT_EQ(errors, std::vector<std::string>{"Download failed"});
}

TEST_F(Library, FollowsTheOwnersStreamsUntilUnbound)
{
  make();
  hasExplore.onNext(true);
  EXPECT_TRUE(model->hasExplore.value());
  links.onNext(nullptr);
  EXPECT_EQ(handledLinks, 0);
  EXPECT_EQ(model->links.value(), nullptr);
  const auto link = bookLink("978-1");
  links.onNext(link);
  EXPECT_EQ(handledLinks, 1);
  EXPECT_EQ(model->links.value(), link);

  activate();
  model->unbind();
  hasExplore.onNext(false);
  links.onNext(bookLink("978-2"));
  EXPECT_TRUE(model->hasExplore.value());
  EXPECT_EQ(model->links.value(), link);
  const auto before = published.size();
  NotificationCenter::defaultCenter().post(JQAssetEventsMonitor::AssetWasInstalledNotification);
  settle();
  EXPECT_EQ(published.size(), before + 1) << "book events still rebuild the list";
}

TEST_F(Library, ChoosingAShelfsPageMakesItsShelfOnceFedByTheLibrary)
{
  activate();
  model->selectedTab = Tab::favorites;
  const auto shelf = model->favoritesShelfViewModel();
  model->selectedTab = Tab::favorites;
  EXPECT_EQ(model->favoritesShelfViewModel(), shelf);
  EXPECT_EQ(bookIdsOf(shelf->books.value()), std::vector<std::string>{"b"});
  EXPECT_EQ(shelf->config.shelfType, ShelfType::favorites);
  EXPECT_EQ(shelf->userMenuViewModel, model->myLibraryShelfViewModel()->userMenuViewModel) << "one menu";
  model->updateAction.execute();
  EXPECT_TRUE(shelf->libraryUpdating.value());
  settle();
  EXPECT_FALSE(shelf->libraryUpdating.value());
}

TEST_F(Library, PlaceholderCallbacksReportTheirNameAndDoNothing)
{
  auto values = DependencyValues::current();
  values.set(service->client());
  DependencyScope scope(values);
  LibraryViewModel_V2 bare(hasExplore, links);
  const std::pair<std::function<void()>, const char*> calls[] = {
      {[&] { bare.onLicenseUpdated(); }, "onLicenseUpdated"},
      {[&] { bare.onDidHandleLink(); }, "onDidHandleLink"},
      {[&] { bare.onOpenBook(nullptr, nullptr); }, "onOpenBook"},
  };
  for (const auto& [call, name] : calls) {
    const auto issues = withExpectedIssues(1, call);
    EXPECT_NE(issues.at(0).message.find(std::string("LibraryViewModel_V2.") + name), std::string::npos);
  }
  settle();
}

// Searches

std::shared_ptr<JQBookSearchResults> hit(const std::string& id, bool title, bool author, int textHits = -1)
{
  JQBookSearchResults::Fields fields;
  fields.bookIdentifier = id;
  fields.titleHit = title;
  fields.authorHit = author;
  if (textHits >= 0)
    fields.textHits = std::make_shared<JQBookTextCollection>(
        nullptr, std::vector<JQBookTextCollection::Hit>(static_cast<std::size_t>(textHits)), "tide");
  return std::make_shared<JQBookSearchResults>(fields);
}

TEST_F(Library, SearchesResolveResultsToTheSharedViewModelsInTheirOwnOrder)
{
  activate();
  service->searchResults = {hit("c", false, true, 2), hit("a", true, true, 0), hit("zz", true, false, 3),
                            hit("b", true, false),    hit("c", true, false, 1)};
  std::vector<std::string> withQuery, executed, content;
  std::string query;
  subscriptions.push_back(AnyCancellable(model->searchActionWithQuery.elements().subscribe(
      [&](const LibraryViewModel_V2::QueryResults& results) {
        query = results.query;
        withQuery = bookIdsOf(results.books);
      })));
  subscriptions.push_back(AnyCancellable(model->searchAndExecuteAction.elements().subscribe(
      [&](const BookList& books) { executed = bookIdsOf(books); })));
  subscriptions.push_back(AnyCancellable(model->contentSearchAction.elements().subscribe(
      [&](const LibraryViewModel_V2::ContentResults& results) {
        for (const auto& each : results)
          content.push_back(each->bookViewModel->bookid() + " " + each->name + " / " + each->author);
      })));
  model->searchActionWithQuery.execute("tide");
  model->searchAndExecuteAction.execute("tide");
  model->contentSearchAction.execute("tide");
  settle();
  EXPECT_EQ(query, "tide");
  EXPECT_EQ(withQuery, (std::vector<std::string>{"a", "b", "c"})) << "titles first, then new authors";
  EXPECT_EQ(executed, (std::vector<std::string>{"c", "a", "b", "c"})) << "every qualifying result, unknown skipped";
  EXPECT_EQ(content, (std::vector<std::string>{"c Title c / Author c", "c Title c / Author c"}))
      << "books with text hits only";
  EXPECT_EQ(service->count("search 0"), 2);
  EXPECT_EQ(service->count("search 1"), 1);
}

TEST_F(Library, AContentSearchLogsItsEventBeforeSearchingAndAFailedSearchFindsNothing)
{
  activate();
  service->searchFails = true;
  int outputs = 0;
  std::size_t sizes = 0;
  subscriptions.push_back(AnyCancellable(model->contentSearchAction.elements().subscribe(
      [&](const LibraryViewModel_V2::ContentResults& results) {
        ++outputs;
        sizes += results.size();
      })));
  model->contentSearchAction.execute("tide");
  EXPECT_EQ(events, std::vector<std::string>{"search_scope_library"});
  settle();
  EXPECT_EQ(outputs, 1);
  EXPECT_EQ(sizes, 0u);
}

// Favourites

void post(const char* name, const std::string& id) { NotificationCenter::defaultCenter().post(name, id); }

TEST_F(Library, FavouritingCallsTheServiceOnlyWhenNeededThenFlagsTheBookAndSaysSo)
{
  activate();
  struct Case {
    const char* notification;
    std::string id;
    const char* call; // none when the collection already is as asked
    bool favorite;
    const char* message;
  } cases[] = {
      {BookViewModel::addBookToFavoritesNotification, "a", "addBook a", true, "added: "},
      {BookViewModel::addBookToFavoritesNotification, "b", nullptr, true, "added: "},
      {BookViewModel::removeBookFromFavoritesNotification, "b", "removeBook b", false, "removed: "},
      {BookViewModel::removeBookFromFavoritesNotification, "c", nullptr, false, "removed: "},
  };
  for (const auto& each : cases) {
    shown(each.id)->isFavorite() = !each.favorite;
    messages.clear();
    service->calls.clear();
    post(each.notification, each.id);
    advance(0.35);
    EXPECT_EQ(service->count("addBook " + each.id) + service->count("removeBook " + each.id), each.call ? 1 : 0)
        << each.id;
    EXPECT_EQ(service->count("getBooks favorites"), 0) << "the check asks about the one book: " << each.id;
    if (each.call) {
      EXPECT_EQ(service->count(each.call), 1);
    }
    EXPECT_EQ(shown(each.id)->isFavorite().value(), each.favorite) << each.id;
    ASSERT_EQ(messages.size(), 1u) << each.id;
    EXPECT_EQ(messages[0].rfind(each.message, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("Title " + each.id), std::string::npos) << messages[0];
  }
}

TEST_F(Library, ABurstOfFavouriteNotificationsIsHandledOncePerNameWithTheFirstOfIt)
{
  activate();
  for (int click = 0; click < 5; ++click) {
    post(BookViewModel::addBookToFavoritesNotification, click == 0 ? "a" : "c");
    post(BookViewModel::removeBookFromFavoritesNotification, "b");
    advance(0.05);
  }
  settle();
  EXPECT_EQ(service->count("addBook a"), 1);
  EXPECT_EQ(service->count("addBook c"), 0);
  EXPECT_EQ(service->count("removeBook b"), 1);
  EXPECT_EQ(messages.size(), 2u);
  post(BookViewModel::addBookToFavoritesNotification, "c");
  settle();
  EXPECT_EQ(service->count("addBook c"), 1) << "a new window after the interval";
}

TEST_F(Library, AFailedFavouriteChangeOrALibraryWithoutFavouritesChangesNothing)
{
  activate();
  const auto failures = std::vector<std::function<void()>>{
      [this] { service->addFails = true; },
      [this] {
        service->addFails = false;
        service->hasFavoritesCollection = false;
      },
  };
  for (const auto& fail : failures) {
    fail();
    service->calls.clear();
    post(BookViewModel::addBookToFavoritesNotification, "a");
    post(BookViewModel::removeBookFromFavoritesNotification, "b");
    post("AddBookToFavoritesNotification", "ignored: not text");
    NotificationCenter::defaultCenter().post(BookViewModel::removeBookFromFavoritesNotification,
                                             NotificationObject(std::any(42), nullptr));
    settle();
    EXPECT_FALSE(shown("a")->isFavorite().value());
    EXPECT_TRUE(messages.empty());
  }
  EXPECT_EQ(service->count("removeBook b"), 0) << "nothing without a favourites collection";
}

TEST_F(Library, TheFavouritesListFollowsTheFavouritesCategoryAndRefreshRequests)
{
  make();
  settle();
  EXPECT_EQ(favoritesPublished.back(), std::vector<std::string>{"b"});
  service->favorites = {"b", "c"};
  service->categoryChanges.onNext(std::make_shared<FakeLibraryService::Category>("Course"));
  settle();
  EXPECT_EQ(service->count("getBooks favorites"), 1) << "another category changed";
  service->categoryChanges.onNext(service->collection);
  settle();
  EXPECT_EQ(favoritesPublished.back(), (std::vector<std::string>{"b", "c"}));
  service->favorites = {};
  model->_refreshFavorites.accept();
  settle();
  EXPECT_EQ(favoritesPublished.back(), std::vector<std::string>{});
  EXPECT_EQ(service->count("getBooks favorites"), 3);
}

// Links

TEST_F(Library, ABookLinkWaitsForTheActiveLibraryAndOpensABookOnTheDeviceOnce)
{
  make();
  int questions = 0;
  model->bindLinkHandling([&] {
    ++questions;
    return Observable<bool>::just(true);
  });
  links.onNext(bookLink("a"));
  settle();
  EXPECT_TRUE(opened.empty()) << "not before the library is active";
  activate();
  EXPECT_EQ(opened, std::vector<std::string>{"a a"});
  EXPECT_EQ(questions, 0);
  model->bindLinkHandling([] { return Observable<bool>::just(true); });
  settle();
  EXPECT_EQ(opened.size(), 2u) << "binding again replays the latest link";
}

TEST_F(Library, ABookInTheCloudIsOpenedOnlyAfterTheReaderAgreesToDownloadIt)
{
  auto cloud = FakeLibraryService::book("cloud", false);
  service->books.push_back(cloud);
  activate();
  bool agree = false;
  int downloads = 0;
  cloud->asyncDownload = [&]() -> Task<> {
    ++downloads;
    cloud->_isDownloaded = true;
    co_return;
  };
  model->bindLinkHandling([&agree] { return Observable<bool>::just(agree); });
  links.onNext(bookLink("cloud"));
  settle();
  EXPECT_EQ(downloads, 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(errors.empty()) << "a refusal says nothing";

  agree = true;
  links.onNext(bookLink("cloud"));
  settle();
  EXPECT_EQ(downloads, 1);
  EXPECT_EQ(opened, std::vector<std::string>{"cloud cloud"});
  EXPECT_TRUE(errors.empty());
}

TEST_F(Library, ABookLinkMissingFromTheLibraryUpdatesItOnceASecondLaterThenOpensOrFails)
{
  activate();
  model->bindLinkHandling([] { return Observable<bool>::just(true); });
  for (const bool updateBringsIt : {true, false}) {
    const std::string id = updateBringsIt ? "new" : "never";
    service->booksAfterRefresh = service->books;
    if (updateBringsIt)
      service->booksAfterRefresh.push_back(FakeLibraryService::book(id));
    service->calls.clear();
    links.onNext(bookLink(id));
    advance(service->latency); // the first look misses
    advance(0.99);
    EXPECT_EQ(service->count("refresh"), 0) << id;
    advance(0.02);
    EXPECT_EQ(service->count("refresh"), 1) << id;
    settle();
    EXPECT_EQ(service->count("refresh"), 1) << id;
  }
  EXPECT_EQ(opened, std::vector<std::string>{"new new"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Unable to Open Book");
}

TEST_F(Library, LibrarySearchLinksGiveTheirTermsAndOtherLinksNothing)
{
  activate();
  std::vector<std::string> terms;
  subscriptions.push_back(AnyCancellable(model->_libraryTerms.subscribe([&](const std::string& t) { terms.push_back(t); })));
  model->bindLinkHandling([] { return Observable<bool>::just(true); });
  links.onNext(linkTo("zpx://library/search"));
  links.onNext(linkTo("zpx://library/search?q=tides"));
  links.onNext(linkTo("zpx://library"));
  links.onNext(linkTo("https://example.org"));
  settle();
  EXPECT_EQ(terms, std::vector<std::string>{"tides"});
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(errors.empty());
}

} // namespace
