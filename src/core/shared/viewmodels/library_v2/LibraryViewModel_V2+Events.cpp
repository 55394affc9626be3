#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/shared/dependencies/LibraryServiceDependency/LibraryServiceClientInterface.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQAssetEventsMonitor.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/NotificationCenterPublisher.h"
#include "platform/reactive/operators/CombineLatest.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/FlatMapLatest.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/Merge.h"
#include "platform/reactive/operators/Skip.h"

#include <algorithm>
#include <utility>

namespace {

Observable<void> notified(const char* name)
{
  return publisher(NotificationCenter::defaultCenter(), name).map([] {});
}

} // namespace

Observable<LibraryViewModel_V2::BookList> LibraryViewModel_V2::rebuildFromAllBooks()
{
  return fetchBooks(nullptr, JQLibraryFilterEnum::all, JQLibrarySortOrderEnum::lastOpened)
      .map([this, alive = std::weak_ptr<int>(alive_)](const Books& books) {
        return alive.expired() ? BookList() : makeBookViewModels(books);
      });
}

void LibraryViewModel_V2::bindBookList()
{
  auto& bag = disposeBag();
  const auto updateFinished = updateAction.executing().skip(1).filter([](bool executing) { return !executing; });

  // An update while the library is not valid: on the first activation, and after
  // every change of the list except the one that a finished update brings.
  combineLatest(_booksInLicense.asDriver(BookList()), didBecomeActive())
      .subscribe([this] {
        if (!rebuildingAfterUpdate_ && !libraryService_().isValid())
          updateAction.execute();
      })
      .disposed(bag);

  updateFinished
      .subscribe([this] {
        listAfterUpdatePending_ = true;
        onLicenseUpdated();
      })
      .disposed(bag);

  // One chain: an update that changed the list also posts the book events, and only
  // the latest rebuild publishes, so the list comes once.
  Observable<void>::merge(updateFinished.map([] {}), notified(JQUserEventsMonitor::UserBookListUpdatedNotification),
                          bookActivityObserver.activityDidChange(),
                          notified(BookViewModel::bookRemovedFromDeviceNotification),
                          notified(JQAssetEventsMonitor::AssetWasInstalledNotification),
                          notified(JQAssetEventsMonitor::AssetWillBeRemovedNotification), didBecomeActive())
      .flatMapLatest([this] { return rebuildFromAllBooks(); })
      .subscribe([this](const BookList& list) {
        rebuildingAfterUpdate_ = std::exchange(listAfterUpdatePending_, false);
        _booksInLicense.onNext(list);
        rebuildingAfterUpdate_ = false;
      })
      .disposed(bag);
}

void LibraryViewModel_V2::bindOutputs()
{
  auto& bag = disposeBag();
  _booksInLicense.asDriver(BookList())
      .subscribe([this](const std::optional<BookList>& list) {
        if (list)
          _myLibraryBooks.send(list);
      })
      .disposed(bag);
  _bookSelected.asDriver(BookSelection())
      .subscribe([this](const BookSelection& selection) {
        if (selection.bookViewModel)
          onOpenBook(selection.bookViewModel, selection.link);
      })
      .disposed(bag);
  updateAction.executing().subscribe([this](bool executing) { isUpdating = executing; }).disposed(bag);
}

LibraryViewModel_V2::BookList LibraryViewModel_V2::makeBookViewModels(const Books& books)
{
  assertMainThread("LibraryViewModel_V2.makeBookViewModels");
  BookList result;
  result.reserve(books.size());
  for (const auto& book : books) {
    if (!book)
      continue;
    const auto known = book->isSideLoaded() ? _bookMap.end() : _bookMap.find(book->id());
    if (known == _bookMap.end()) {
      result.push_back(makeBookViewModel(book));
      continue;
    }
    // A favourite may have changed elsewhere; only the book's own check notices.
    known->second->refreshFavoriteStateInBackground();
    result.push_back(known->second);
  }
  return result;
}

std::shared_ptr<BookViewModel> LibraryViewModel_V2::makeBookViewModel(const std::shared_ptr<Book>& book)
{
  assertMainThread("LibraryViewModel_V2.makeBookViewModel");
  auto model = std::make_shared<BookViewModel>(book);
  const auto weak = weakSelf();
  model->onError = [weak](const ErrorMessage& message) {
    if (const auto self = weak.lock())
      self->_errors.accept(message);
  };
  model->onOpenBookRequest = [weak](const std::shared_ptr<BookViewModel>& requested) {
    if (const auto self = weak.lock())
      self->_bookSelected.onNext({requested, nullptr});
  };
  model->onSuccessfulDownload = [weak](const std::shared_ptr<BookViewModel>& downloaded) {
    const auto self = weak.lock();
    if (!self || !downloaded)
      return;
    const auto kinds = downloaded->resourceKinds();
    if (std::find(kinds.begin(), kinds.end(), ResourceKind::eBook) != kinds.end())
      self->_bookDownloaded.onNext(downloaded);
  };
  model->refreshFavoriteStateInBackground();
  _bookMap[book->id()] = model;
  return model;
}
