#include "core/shared/viewmodels/UserBookmarkEventsObserver.h"

#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/JQObserverConnection.h"

std::shared_ptr<UserBookmarkEventsObserver> UserBookmarkEventsObserver::make(std::shared_ptr<Book> book,
                                                                             std::vector<JQBookTextRange> filter)
{
  auto observer = std::make_shared<UserBookmarkEventsObserver>(std::move(book));
  observer->setFilter(std::move(filter));
  return observer;
}

UserBookmarkEventsObserver::UserBookmarkEventsObserver(std::shared_ptr<Book> book) : book(std::move(book)) {}

void UserBookmarkEventsObserver::setFilter(std::vector<JQBookTextRange> filter)
{
  _filter = std::move(filter);
  spawn(&UserBookmarkEventsObserver::observeLater,
        std::weak_ptr<UserBookmarkEventsObserver>(
            std::static_pointer_cast<UserBookmarkEventsObserver>(shared_from_this())));
}

Task<> UserBookmarkEventsObserver::observeLater(std::weak_ptr<UserBookmarkEventsObserver> weakSelf)
{
  assertMainThread("UserBookmarkEventsObserver.filter");
  if (const auto self = weakSelf.lock())
    self->observe(self->_filter);
  co_return;
}

void UserBookmarkEventsObserver::observe(const std::vector<JQBookTextRange>& filter)
{
  if (connection)
    connection->closeConnection();
  connection = book->observeUserBookmarks(
      filter, std::static_pointer_cast<UserBookmarkEventsObserver>(shared_from_this()));
}

void UserBookmarkEventsObserver::notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection)
{
  assertMainThread("UserBookmarkEventsObserver.notifyChanged");
  bookmarksChanged(collection);
}

void UserBookmarkEventsObserver::bookmarksChanged(const std::shared_ptr<JQBookmarkCollection>& collection)
{
  if (collection)
    _bookmarks.accept(collection);
}
