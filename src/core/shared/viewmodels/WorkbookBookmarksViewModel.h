#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/BookmarkCellType.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/reactive/BehaviorRelay.h"
#include "platform/reactive/DisposeBag.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/PublishRelay.h"
#include "platform/reactive/Published.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Book;
class BookmarkViewModel2;
class JQBookmarkCollection;
class JQBookmarkToken;
class JQObserverConnection;

// The workbook's own model of a book's bookmarks: one section of cells (one per
// bookmark, or a single empty or unavailable cell), rebuilt on a later turn after each
// change, with one per-bookmark model kept per bookmark id for the model's life. Made
// with make<WorkbookBookmarksViewModel>(...), which opens the observation. Main thread.
class WorkbookBookmarksViewModel : public NSObject,
                                   public JQBookmarkEventsDelegate,
                                   public ObservableObject,
                                   public AnalyticsLoggable {
public:
  using Sections = std::vector<BookmarkSection>;

  WorkbookBookmarksViewModel(std::shared_ptr<Book> book, Observable<std::string> currentPageLabel);
  ~WorkbookBookmarksViewModel() override;
  WorkbookBookmarksViewModel(const WorkbookBookmarksViewModel&) = delete;
  WorkbookBookmarksViewModel& operator=(const WorkbookBookmarksViewModel&) = delete;
  void didMake() override;

  void notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection) override;
  virtual void handleBookmarksChanged(const std::shared_ptr<JQBookmarkCollection>& collection);
  // The cached model of the token's id, else a new one, cached.
  std::shared_ptr<BookmarkViewModel2> bookmarkViewModel(const JQBookmarkToken& token,
                                                        const std::shared_ptr<JQBookmarkCollection>& collection);

  // None until the first rebuild, and after a notification without a collection.
  const Driver<std::optional<Sections>>& items();
  const Observable<std::string>& showAddBookmarkDialogue();

  Published<Sections> _bookmarkSections{this, {}};
  std::string currentPageValue;
  BehaviorRelay<std::optional<Sections>> _items;
  DisposeBag disposeBag;
  const Observable<std::string> currentPageLabel;
  // Asks to move the reader to a location; the workbook model sets it.
  std::function<void(const JQBookLocation&)> onNavigationAction;
  PublishRelay<std::string> _showAddBookmarkDialogue;

  const std::shared_ptr<Book>& book() const { return book_; }
  bool isSideLoaded() const { return isSideLoaded_; }
  const std::map<std::int32_t, std::shared_ptr<BookmarkViewModel2>>& bookmarkViewModelCache() const
  {
    return bookmarkViewModelCache_;
  }
  const std::shared_ptr<JQObserverConnection>& connection() const { return connection_; }

private:
  static Task<> rebuild(std::weak_ptr<WorkbookBookmarksViewModel> weakSelf,
                        std::shared_ptr<JQBookmarkCollection> collection);
  void publishSections(const std::shared_ptr<JQBookmarkCollection>& collection);

  std::optional<Driver<std::optional<Sections>>> items_;
  std::optional<Observable<std::string>> showAddBookmarkDialogue_;
  std::map<std::int32_t, std::shared_ptr<BookmarkViewModel2>> bookmarkViewModelCache_;
  std::shared_ptr<JQObserverConnection> connection_;
  std::shared_ptr<Book> book_;
  const bool isSideLoaded_;
};
