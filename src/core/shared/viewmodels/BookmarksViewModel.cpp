#include "core/shared/viewmodels/BookmarksViewModel.h"

#include "core/shared/viewmodels/UserBookmarkEventsObserver.h"
#include "platform/lexivane/books/Book.h"

BookmarksViewModel::BookmarksViewModel(std::shared_ptr<Book> book)
    : book_(book), userBookmarks_(UserBookmarkEventsObserver::make(std::move(book), {}))
{
}
