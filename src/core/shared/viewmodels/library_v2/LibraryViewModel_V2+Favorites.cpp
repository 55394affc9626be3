#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/MyNotificationCategories.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQCategory.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/NotificationCenterPublisher.h"
#include "platform/reactive/operators/FlatMapLatest.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/Throttle.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double favoriteThrottleSeconds = 0.3;

// The first collection of the favourites kind; a library without one cannot keep
// favourites, so that is a failure.
Task<std::shared_ptr<JQCategory>> favoritesCollection(const LibraryServiceClient& service)
{
  auto asking = service.getCollections(JQCategoryKindEnum::favorites);
  const auto collections = co_await asking;
  if (collections.empty() || !collections.front())
    throw std::runtime_error("The library has no favourites collection");
  co_return collections.front();
}

} // namespace

void LibraryViewModel_V2::bindFavoriteNotifications()
{
  for (const bool add : {true, false}) {
    cancellables.push_back(publisher(NotificationCenter::defaultCenter(),
                                     add ? BookViewModel::addBookToFavoritesNotification
                                         : BookViewModel::removeBookFromFavoritesNotification)
                               .throttle(favoriteThrottleSeconds, false)
                               .sink([this, add](const Notification& notification) {
                                 handleFavoriteNotification(notification.object, add);
                               }));
  }
}

void LibraryViewModel_V2::bindFavoritesList()
{
  auto& bag = disposeBag();
  Observable<void>::merge(favoriteBooksObserver.favoritesChanged().asDriver(), _refreshFavorites)
      .flatMapLatest([this, alive = std::weak_ptr<int>(alive_)] {
        return fetchFavoriteBooks().map([this, alive](const Books& books) {
          return alive.expired() ? BookList() : makeBookViewModels(books);
        });
      })
      .subscribe([this](const BookList& list) { _favoriteBooksInLicense.onNext(list); })
      .disposed(bag);
  _favoriteBooksInLicense.asDriver(BookList())
      .subscribe([this](const std::optional<BookList>& list) {
        if (list)
          _favoriteBooks.send(list);
      })
      .disposed(bag);
}

void LibraryViewModel_V2::handleFavoriteNotification(const std::any& object, bool add)
{
  const auto* bookId = std::any_cast<std::string>(&object);
  if (!bookId)
    return;
  spawn(&LibraryViewModel_V2::changeFavorite, strongSelf(), *bookId, add);
}

Task<> LibraryViewModel_V2::changeFavorite(std::shared_ptr<LibraryViewModel_V2> self, std::string bookId, bool add)
{
  try {
    auto changing = add ? self->addBookToFavorites(bookId) : self->removeBookFromFavorites(bookId);
    co_await changing;
  } catch (...) {
    co_return;
  }
  self->updateFavoriteState(add, bookId);
  const auto found = self->_bookMap.find(bookId);
  if (found == self->_bookMap.end())
    co_return;
  const auto title = String::format(
      NSLocalizedString(add ? "book_added_to_favorites_alert" : "book_removed_from_favorites_alert"),
      found->second->getTitle());
  self->_favoritesNotifications.send(
      {add ? MyNotificationCategories::favoriteAdded : MyNotificationCategories::bookTextMsg, title, found->second});
}

Task<> LibraryViewModel_V2::addBookToFavorites(std::string bookId)
{
  assertMainThread("LibraryViewModel_V2.addBookToFavorites");
  auto changing = changeFavorites(std::move(bookId), true);
  co_await changing;
}

Task<> LibraryViewModel_V2::removeBookFromFavorites(std::string bookId)
{
  assertMainThread("LibraryViewModel_V2.removeBookFromFavorites");
  auto changing = changeFavorites(std::move(bookId), false);
  co_await changing;
}

// Calls the service only when the collection is not already as asked.
Task<> LibraryViewModel_V2::changeFavorites(std::string bookId, bool add)
{
  const auto service = libraryService_();
  auto finding = favoritesCollection(service);
  const auto collection = co_await finding;
  auto checking = isBookInFavorites(bookId, collection);
  if (co_await checking == add)
    co_return;
  auto changing = add ? service.addBook(bookId, collection) : service.removeBook(bookId, collection);
  co_await changing;
}

Task<bool> LibraryViewModel_V2::isBookInFavorites(std::string bookId, std::shared_ptr<JQCategory> collection)
{
  assertMainThread("LibraryViewModel_V2.isBookInFavorites");
  auto asking = libraryService_().isBookInCategory(std::move(bookId), std::move(collection));
  co_return co_await asking;
}

void LibraryViewModel_V2::updateFavoriteState(bool isFavorite, const std::string& bookId)
{
  assertMainThread("LibraryViewModel_V2.updateFavoriteState");
  const auto& books = _myLibraryBooks.value();
  if (!books)
    return;
  const auto found = std::find_if(books->begin(), books->end(), [&bookId](const std::shared_ptr<BookViewModel>& book) {
    return book && book->bookid() == bookId;
  });
  if (found != books->end())
    (*found)->isFavorite() = isFavorite;
}
