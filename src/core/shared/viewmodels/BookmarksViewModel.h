#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/RxViewModel.h"
#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/Observable.h"

#include <memory>
#include <optional>
#include <vector>

class Book;
class BookmarkViewModel;
class JQObserverConnection;
class UserBookmarkEventsObserver;

// The bookmarks of one open book, as fresh row models in the framework's order each
// time they change. Made with make<BookmarksViewModel>(book), which opens the
// observation. Main thread.
class BookmarksViewModel : public RxViewModel, public JQBookmarkEventsDelegate, public AnalyticsLoggable {
public:
  using Items = std::vector<std::shared_ptr<BookmarkViewModel>>;

  explicit BookmarksViewModel(std::shared_ptr<Book> book);
  ~BookmarksViewModel() override;
  BookmarksViewModel(const BookmarksViewModel&) = delete;
  BookmarksViewModel& operator=(const BookmarksViewModel&) = delete;

  // Opens the observation of the book's user bookmarks.
  void didMake();

  // Replays the current list to each new subscriber.
  Observable<Items> items() const { return _items; }
  void notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection) override;

  BehaviorRelay<Items> _items{Items{}};
  BehaviorRelay<std::shared_ptr<BookmarkViewModel>> _bookmarkSelected;

  const std::shared_ptr<Book>& book() const { return book_; }
  const std::shared_ptr<UserBookmarkEventsObserver>& userBookmarks() const { return userBookmarks_; }

private:
  std::shared_ptr<Book> book_;
  std::shared_ptr<UserBookmarkEventsObserver> userBookmarks_;
  std::shared_ptr<JQObserverConnection> connection_;
};
