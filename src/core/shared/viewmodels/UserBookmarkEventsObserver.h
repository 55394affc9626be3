#pragma once

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <vector>

class Book;
class JQBookmarkCollection;
class JQObserverConnection;

// Follows a book's user bookmarks, limited to some text ranges (none: the whole book):
// the latest collection the book delivered. One observation at a time; a new filter
// replaces it on a later turn. Main thread.
class UserBookmarkEventsObserver : public NSObject, public JQBookmarkEventsDelegate {
public:
  // Starts the first observation.
  static std::shared_ptr<UserBookmarkEventsObserver> make(std::shared_ptr<Book> book,
                                                          std::vector<JQBookTextRange> filter);
  explicit UserBookmarkEventsObserver(std::shared_ptr<Book> book);

  const std::vector<JQBookTextRange>& filter() const { return _filter; }
  // Observes again with the filter current when the later turn comes.
  void setFilter(std::vector<JQBookTextRange> filter);
  // Closes the open observation and opens one with this filter.
  void observe(const std::vector<JQBookTextRange>& filter);
  // A delivery without a collection keeps the one before.
  void notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection) override;
  void bookmarksChanged(const std::shared_ptr<JQBookmarkCollection>& collection);

  BehaviorRelay<std::shared_ptr<JQBookmarkCollection>> _bookmarks;
  const std::shared_ptr<Book> book;
  std::shared_ptr<JQObserverConnection> connection;

private:
  static Task<> observeLater(std::weak_ptr<UserBookmarkEventsObserver> weakSelf);

  std::vector<JQBookTextRange> _filter;
};
