#pragma once

#include "core/shared/viewmodels/ErrorMessage.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "core/shared/viewmodels/library_v2/BookActivityObserver.h"
#include "core/shared/viewmodels/library_v2/FavoriteBooksObserver.h"
#include "core/shared/viewmodels/library_v2/Tab.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/Task.h"
#include "platform/reactive/Action.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/BehaviorSubject.h"
#include "platform/reactive/CurrentValueSubject.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/PublishSubject.h"
#include "platform/reactive/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Book;
class BookViewModel;
class BookContentSearchResultsViewModel;
class JQCategory;
class JQLink;
class ShelfViewModel;
class UserMenuViewModel;
enum class JQLibraryFilterEnum : int;
enum class JQLibrarySortOrderEnum : int;
enum class JQSearchOptionEnum : int;
enum class MyNotificationCategories;
struct AnalyticsClient;
struct LibraryServiceClient;
class JQBookSearchResults;

// The signed-in account's library: its books and favourites as shared book view
// models, kept current from the library service and the framework's book events; the
// page showing; the shelves; the update and search actions; book and library links
// turned into open requests and search terms. One per signed-in account, made by the
// user view model. A failed fetch publishes nothing, so the last list stays. Main
// thread only.
class LibraryViewModel_V2 : public RxViewModel, public ObservableObject {
  // First, so that the handlers made by the initialisers can hold it: it expires as
  // the model starts to go, and they do nothing after that.
  std::shared_ptr<int> alive_ = std::make_shared<int>();

public:
  using BookList = std::vector<std::shared_ptr<BookViewModel>>;
  using Books = std::vector<std::shared_ptr<Book>>;
  using Link = std::shared_ptr<JQLink>;
  using SearchResults = std::vector<std::shared_ptr<JQBookSearchResults>>;
  using ContentResults = std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>;

  struct FavoritesNotification {
    MyNotificationCategories category;
    std::string title;
    std::shared_ptr<BookViewModel> bookViewModel;
  };
  struct BookSelection {
    std::shared_ptr<BookViewModel> bookViewModel;
    Link link;
  };
  struct QueryResults {
    std::string query;
    BookList books;
  };
  enum class LinkProcessingError { bookNotLicensed, bookDownloadRefused };
  using ConfirmDownload = std::function<Observable<bool>()>;

  // The owner's Explore flag and its pending link (null for none).
  LibraryViewModel_V2(const Observable<bool>& hasExplore, const Observable<Link>& links);
  ~LibraryViewModel_V2() override;

  // True while the update action runs.
  Published<bool> isUpdating{this, false};
  // Accepting reloads the favourites.
  PublishRelay<void> _refreshFavorites;
  // Choosing a shelf's page makes its view model.
  Published<Tab> selectedTab{this, Tab::home};
  // As the shelves see them; none until the first list.
  CurrentValueSubject<std::optional<BookList>> _myLibraryBooks{std::nullopt};
  CurrentValueSubject<std::optional<BookList>> _favoriteBooks{std::nullopt};
  // Made on first read, then kept.
  const std::shared_ptr<ShelfViewModel>& myLibraryShelfViewModel();
  const std::shared_ptr<ShelfViewModel>& favoritesShelfViewModel();
  const std::shared_ptr<UserMenuViewModel>& userMenuViewModel();
  // After a favourite was added or removed.
  PassthroughSubject<FavoritesNotification> _favoritesNotifications;

  // Called after every finished update.
  std::function<void()> onLicenseUpdated;
  std::function<void(const std::shared_ptr<BookViewModel>&, const Link&)> onOpenBook;
  // A pending link was taken over.
  std::function<void()> onDidHandleLink;

  Published<bool> hasExplore{this, false};
  // Terms that a library search link asks for.
  PublishSubject<std::string> _libraryTerms;
  std::optional<DisposeBag> bookLinkBag;
  PublishSubject<BookSelection> _bookSelected;
  PublishSubject<std::shared_ptr<BookViewModel>> _bookDownloaded;
  Observable<BookSelection> bookSelected() const { return _bookSelected; }
  Observable<std::shared_ptr<BookViewModel>> bookDownloaded() const { return _bookDownloaded; }
  // One view model per book id, reused by every rebuild; never shrinks.
  std::unordered_map<std::string, std::shared_ptr<BookViewModel>> _bookMap;
  // The account's books and the favourites as last fetched.
  BehaviorSubject<std::optional<BookList>> _booksInLicense{std::nullopt};
  BehaviorSubject<std::optional<BookList>> _favoriteBooksInLicense{std::nullopt};
  PublishRelay<ErrorMessage> _errors;

  // Progress fractions of a library update; it completes also when the refresh fails.
  Action<void, float> updateAction;
  // The reason of each failed refresh, sent before the update action stops executing.
  PublishRelay<std::string> _updateFailures;
  // Title matches first, then author matches not already listed.
  Action<std::string, QueryResults> searchActionWithQuery;
  // Every title or author match, in the order found.
  Action<std::string, BookList> searchAndExecuteAction;
  Action<std::string, ContentResults> contentSearchAction;

  // The latest link handed over; it stays after it was handled.
  BehaviorSubject<Link> links{Link()};
  // Links released by the wait until the library screens are active.
  PublishSubject<Link> activeLink;
  BookActivityObserver bookActivityObserver;
  FavoriteBooksObserver favoriteBooksObserver;
  Cancellables cancellables;

  // Ends link handling and the subscriptions to the owner's streams and to the
  // favourites notifications; the book-list triggers stay.
  void unbind();
  // Replaces any earlier link handling.
  void bindLinkHandling(ConfirmDownload confirmDownload);

  // One value then completion; a failed fetch (or, for the favourites, no favourites
  // collection) completes without a value.
  Observable<Books> fetchBooks(std::shared_ptr<JQCategory> category, JQLibraryFilterEnum filter,
                               JQLibrarySortOrderEnum sort) const;
  Observable<Books> fetchFavoriteBooks() const;
  // A failed search gives an empty list.
  Observable<SearchResults> searchBooks(const std::string& query, const Books& books, JQSearchOptionEnum option) const;
  // Each progress fraction; completes when the refresh ends, also when it fails.
  Observable<float> refreshLibrary() const;

  // The shared view model of each book, in order; a side-loaded book gets a new one.
  BookList makeBookViewModels(const Books& books);
  std::shared_ptr<BookViewModel> makeBookViewModel(const std::shared_ptr<Book>& book);

  // Throw when the library service fails or has no favourites collection.
  Task<> addBookToFavorites(std::string bookId);
  Task<> removeBookFromFavorites(std::string bookId);
  Task<bool> isBookInFavorites(std::string bookId, std::shared_ptr<JQCategory> collection);
  void updateFavoriteState(bool isFavorite, const std::string& bookId);

  const LibraryServiceClient& libraryService() const;

private:
  std::weak_ptr<LibraryViewModel_V2> weakSelf();
  std::shared_ptr<LibraryViewModel_V2> strongSelf();
  std::shared_ptr<ShelfViewModel> makeShelf(bool favorites);
  Books searchableBooks() const;
  Observable<BookList> rebuildFromAllBooks();
  void bindOwnerStreams(const Observable<bool>& hasExplore, const Observable<Link>& links);
  void bindFavoriteNotifications();
  void bindBookList();
  void bindFavoritesList();
  void bindOutputs();
  void handleFavoriteNotification(const std::any& object, bool add);
  static Task<> changeFavorite(std::shared_ptr<LibraryViewModel_V2> self, std::string bookId, bool add);
  Task<> changeFavorites(std::string bookId, bool add);
  Observable<BookSelection> bookLinkChain(const Link& link, const ConfirmDownload& confirmDownload);
  static Task<BookSelection> runBookLink(std::weak_ptr<LibraryViewModel_V2> weak, Link link,
                                         ConfirmDownload confirmDownload);
  Task<std::shared_ptr<Book>> findLinkedBook(std::string isbn);
  Observable<QueryResults> titleAndAuthorSearch(const std::string& query);
  Observable<BookList> titleOrAuthorSearch(const std::string& query);
  Observable<ContentResults> contentSearch(const std::string& query);
  std::shared_ptr<BookViewModel> resolve(const JQBookSearchResults& result) const;

  DEPENDENCY(LibraryServiceClient, libraryService_);
  DEPENDENCY(AnalyticsClient, analytics_);
  std::shared_ptr<ShelfViewModel> myLibraryShelfViewModel_;
  std::shared_ptr<ShelfViewModel> favoritesShelfViewModel_;
  std::shared_ptr<UserMenuViewModel> userMenuViewModel_;
  // The list that a finished update brings does not start another update.
  bool rebuildingAfterUpdate_ = false;
  bool listAfterUpdatePending_ = false;
};
