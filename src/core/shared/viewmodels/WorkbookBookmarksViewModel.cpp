#include "core/shared/viewmodels/WorkbookBookmarksViewModel.h"

#include "core/shared/viewmodels/BookmarkViewModel2.h"
#include "platform/appkit/views/make.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"

WorkbookBookmarksViewModel::WorkbookBookmarksViewModel(std::shared_ptr<Book> book,
                                                       Observable<std::string> currentPageLabel)
    : currentPageLabel(std::move(currentPageLabel)),
      onNavigationAction(unimplemented<void(const JQBookLocation&)>(
          DECLARATION("WorkbookBookmarksViewModel.onNavigationAction"))),
      book_(std::move(book)), isSideLoaded_(book_->isSideLoaded())
{
}

WorkbookBookmarksViewModel::~WorkbookBookmarksViewModel()
{
  if (auto connection = std::move(connection_))
    spawn(
        [](std::shared_ptr<JQObserverConnection> open) -> Task<> {
          open->closeConnection();
          co_return;
        },
        std::move(connection));
}

void WorkbookBookmarksViewModel::didMake()
{
  if (connection_)
    connection_->closeConnection();
  connection_ =
      book_->observeUserBookmarks({}, std::dynamic_pointer_cast<JQBookmarkEventsDelegate>(shared_from_this()));
}

void WorkbookBookmarksViewModel::notifyChanged(const std::shared_ptr<JQBookmarkCollection>& collection)
{
  handleBookmarksChanged(collection);
}

void WorkbookBookmarksViewModel::handleBookmarksChanged(const std::shared_ptr<JQBookmarkCollection>& collection)
{
  assertMainThread("WorkbookBookmarksViewModel.handleBookmarksChanged");
  if (!collection) {
    _items.accept(std::nullopt);
    return;
  }
  spawn(&WorkbookBookmarksViewModel::rebuild,
        std::weak_ptr<WorkbookBookmarksViewModel>(
            std::static_pointer_cast<WorkbookBookmarksViewModel>(shared_from_this())),
        collection);
}

Task<> WorkbookBookmarksViewModel::rebuild(std::weak_ptr<WorkbookBookmarksViewModel> weakSelf,
                                           std::shared_ptr<JQBookmarkCollection> collection)
{
  if (const auto self = weakSelf.lock())
    self->publishSections(collection);
  co_return;
}

void WorkbookBookmarksViewModel::publishSections(const std::shared_ptr<JQBookmarkCollection>& collection)
{
  BookmarkSection section;
  if (isSideLoaded_) {
    section.items.emplace_back(BookmarkCell::unavailable{});
  } else {
    for (const auto& token : collection->sort(0, collection->tokens()))
      section.items.emplace_back(BookmarkCell::bookmark{bookmarkViewModel(token, collection)});
    if (section.items.empty())
      section.items.emplace_back(BookmarkCell::empty{});
  }
  _items.accept(Sections{std::move(section)});
}

std::shared_ptr<BookmarkViewModel2>
WorkbookBookmarksViewModel::bookmarkViewModel(const JQBookmarkToken& token,
                                              const std::shared_ptr<JQBookmarkCollection>& collection)
{
  const auto key = token.id();
  if (const auto cached = bookmarkViewModelCache_.find(key); cached != bookmarkViewModelCache_.end())
    return cached->second;
  auto model = make<BookmarkViewModel2>(collection, token, book_);
  bookmarkViewModelCache_.emplace(key, model);
  return model;
}

const Driver<std::optional<WorkbookBookmarksViewModel::Sections>>& WorkbookBookmarksViewModel::items()
{
  if (!items_)
    items_ = _items.asDriver();
  return *items_;
}

const Observable<std::string>& WorkbookBookmarksViewModel::showAddBookmarkDialogue()
{
  if (!showAddBookmarkDialogue_)
    showAddBookmarkDialogue_ = _showAddBookmarkDialogue.asObservable();
  return *showAddBookmarkDialogue_;
}
