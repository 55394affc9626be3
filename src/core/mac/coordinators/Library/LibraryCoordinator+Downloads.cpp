#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/Library/Downloads/DownloadsViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/util/UserState.h"
#include "core/shared/dependencies/UserDefaultsClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookMetadata.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/Single.h"

namespace {

Task<bool> askAboutLinkedBook(std::weak_ptr<LibraryCoordinator> weakSelf)
{
  const bool download =
      askQuestion(NSLocalizedString("Download Book"),
                  NSLocalizedString("You've linked to a book that hasn't been saved to the device, download now?"),
                  NSLocalizedString("Yes"), NSLocalizedString("Yes, download the book."), NSLocalizedString("No"),
                  NSLocalizedString("No, don't download the book right now."));
  if (const auto self = weakSelf.lock(); self && download)
    self->returnToLibrary();
  co_return download;
}

} // namespace

void LibraryCoordinator::bindNotificationCenter()
{
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  // Only a book is acted on; any other object is ignored.
  auto onBook = [weakSelf](void (LibraryCoordinator::*handler)(const std::shared_ptr<Book>&)) {
    return [weakSelf, handler](const Notification& notification) {
      const auto* book = std::any_cast<std::shared_ptr<Book>>(&notification.object);
      const auto coordinator = weakSelf.lock();
      if (coordinator && book && *book)
        ((*coordinator).*handler)(*book);
    };
  };
  const auto& center = notificationCenter_();
  subscriptions_.push_back(center.publisher(BookViewModel::bookRemovedFromDeviceNotification)
                               .sink(onBook(&LibraryCoordinator::closeReadersOfRemovedBook)));
  subscriptions_.push_back(center.publisher(BookViewModel::bookDownloadCanceledNotification)
                               .sink(onBook(&LibraryCoordinator::downloadWasCanceled)));
  subscriptions_.push_back(center.publisher(BookViewModel::bookDownloadWasRequestedNotification)
                               .sink(onBook(&LibraryCoordinator::downloadWasRequested)));
}

void LibraryCoordinator::closeReadersOfRemovedBook(const std::shared_ptr<Book>& book)
{
  if (const auto manager = windowController.lock())
    manager->close(book);
}

void LibraryCoordinator::downloadWasRequested(const std::shared_ptr<Book>& book)
{
  logDebug("BookDownloadWasRequested " + book->id());
  const auto bookViewModel = findBookViewModelForBook(book);
  if (!bookViewModel)
    return;
  announce(String::format(NSLocalizedString("Downloading, %@"), book->metadata()->getTitle()));
  userState->setBookOpened(bookViewModel->bookid(), false);
  downloadsViewController()->downloadRequested(bookViewModel);
}

void LibraryCoordinator::downloadWasCanceled(const std::shared_ptr<Book>& book)
{
  downloadsViewController()->downloadCanceled(book);
  announce(String::format(NSLocalizedString("Canceled Download of Book %@"), book->title()));
}

void LibraryCoordinator::notifyDownloadCompleted(const std::shared_ptr<BookViewModel>& book)
{
  if (!book)
    return;
  spawn(
      [](std::shared_ptr<BookViewModel> book) -> Task<> {
        showNotification(MyNotificationCategories::openBook, NSLocalizedString("Book download completed"),
                         String::format(NSLocalizedString("“%@” was successfully downloaded."), book->getTitle()),
                         book);
        co_return;
      },
      book);
}


Observable<bool> LibraryCoordinator::askToDownloadLinkedBook()
{
  // The question comes on a later turn, when the link handling subscribes.
  return Single<bool>::fromTask([weakSelf = weak_from_this()] { return askAboutLinkedBook(weakSelf); });
}

// Held weakly by the books: a stopped library asks nothing and shows nothing.
void LibraryCoordinator::bindBookCallbacks(const BookList& books)
{
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  for (const auto& book : books) {
    book->onAskUserToDownloadWithCellularData = [weakSelf](const std::shared_ptr<BookViewModel>& asking) {
      if (const auto self = weakSelf.lock(); self && asking)
        self->askToDownloadWithCellularData(asking);
    };
    book->onDownloadFailure = [weakSelf, weakBook = std::weak_ptr<BookViewModel>(book)] {
      const auto self = weakSelf.lock();
      const auto failed = weakBook.lock();
      if (self && failed)
        self->showDownloadFailure(failed);
    };
  }
}

// The answer is kept, so the question comes once; "Download" goes on with the download.
void LibraryCoordinator::askToDownloadWithCellularData(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("LibraryCoordinator.askToDownloadWithCellularData");
  DispatchQueue::main().async([book] {
    // Another book may have asked first.
    const auto decided = book->userDefaults().getValue(BookViewModel::allowCellularDownloadKey);
    const bool* earlier = decided ? decided->getIf<bool>() : nullptr;
    const bool allow = earlier ? *earlier : askQuestion(
        NSLocalizedString("Download on a Metered Network"),
        String::format(NSLocalizedString("You are on a metered network. Download “%@” and later books over it?"),
                       book->getTitle()),
        NSLocalizedString("Download"), NSLocalizedString("Yes, download books over metered networks"),
        NSLocalizedString("Not Now"), NSLocalizedString("No, download books only over other networks"));
    if (!earlier)
      book->userDefaults().set(DefaultsValue(allow), BookViewModel::allowCellularDownloadKey);
    if (allow)
      spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { co_await model->downloadAsset(); }, book);
  });
}

void LibraryCoordinator::showDownloadFailure(const std::shared_ptr<BookViewModel>& book)
{
  logDebug("download ended without the book " + book->bookid());
  DispatchQueue::main().async([title = book->getTitle()] {
    presentError(NSLocalizedString("Download failed"),
                 String::format(NSLocalizedString("“%@” could not be downloaded. Please try again."), title));
  });
}
