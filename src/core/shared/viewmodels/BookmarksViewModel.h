#pragma once

#include <memory>

class Book;
class UserBookmarkEventsObserver;

// The bookmarks of one book for the reader's panels. The early form: it follows the
// book's user bookmarks from its creation on; the lists come with the workbook.
class BookmarksViewModel {
public:
  explicit BookmarksViewModel(std::shared_ptr<Book> book);
  virtual ~BookmarksViewModel() = default;
  BookmarksViewModel(const BookmarksViewModel&) = delete;
  BookmarksViewModel& operator=(const BookmarksViewModel&) = delete;

  const std::shared_ptr<Book>& book() const { return book_; }
  const std::shared_ptr<UserBookmarkEventsObserver>& userBookmarks() const { return userBookmarks_; }

private:
  std::shared_ptr<Book> book_;
  std::shared_ptr<UserBookmarkEventsObserver> userBookmarks_;
};
