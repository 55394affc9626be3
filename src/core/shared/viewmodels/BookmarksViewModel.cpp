#include "core/shared/viewmodels/BookmarksViewModel.h"

#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/UserBookmarkEventsObserver.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

BookmarksViewModel::BookmarksViewModel(std::shared_ptr<Book> book)
    : book_(book), userBookmarks_(UserBookmarkEventsObserver::make(std::move(book), {}))
{
}

BookmarksViewModel::~BookmarksViewModel()
{
  if (auto connection = std::move(connection_))
    DispatchQueue::main().async([connection] { connection->closeConnection(); });
}

void BookmarksViewModel::didMake()
{
  if (connection_)
    connection_->closeConnection();
  connection_ = book_->observeUserBookmarks({}, std::dynamic_pointer_cast<JQBookmarkEventsDelegate>(shared_from_this()));
}

void BookmarksViewModel::notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection)
{
  if (!collection) {
    _items.accept({});
    return;
  }
  Items items;
  for (const auto& token : collection->sort(0, collection->tokens()))
    items.push_back(std::make_shared<BookmarkViewModel>(collection, token, book_));
  _items.accept(items);
}
