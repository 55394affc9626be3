#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookMetadata.h"

void LibraryCoordinator::openBookAtLocation(const std::shared_ptr<BookViewModel>& book,
                                            const std::optional<JQBookLocation>& location,
                                            const std::optional<std::string>& searchQuery)
{
  assertMainThread("LibraryCoordinator.openBookAtLocation");
  // No download is offered: a book in the cloud stays closed.
  if (const auto manager = windowController.lock())
    manager->internalOpenBook(book, nullptr, location, searchQuery, TrailingPanelType::search, false);
}

void LibraryCoordinator::openOrDownloadBook(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("LibraryCoordinator.openOrDownloadBook");
  if (!book)
    return;
  const auto& state = book->downloadState().value();
  if (state && state->kind == DownloadState::Kind::bookOnDevice) {
    openDownloadedBook(book);
    return;
  }
  // Downloading: cancels; in the cloud or not yet known: starts the download.
  book->openOrDownload();
}

void LibraryCoordinator::openDownloadedBook(const std::shared_ptr<BookViewModel>& book)
{
  if (const auto manager = windowController.lock())
    manager->internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, false);
}

void LibraryCoordinator::openBook(const std::shared_ptr<BookViewModel>& book, bool askToDownload)
{
  assertMainThread("LibraryCoordinator.openBook");
  if (!book)
    return;
  if (book->book()->isDownloaded()) {
    openDownloadedBook(book);
    return;
  }
  if (book->isDownloading())
    return;
  // The question comes after the caller has returned, one turn per book.
  DispatchQueue::main().async([weakSelf = weak_from_this(), askToDownload, book] {
    if (const auto self = weakSelf.lock())
      self->confirmAndDownloadBook(askToDownload, book);
  });
}

void LibraryCoordinator::confirmAndDownloadBook(bool askToDownload, const std::shared_ptr<BookViewModel>& book)
{
  if (askToDownload &&
      !askQuestion(String::format(NSLocalizedString("Book Title: %@"), book->getTitle()),
                   NSLocalizedString("You've linked to a book that hasn't been saved to the device, download now?"),
                   NSLocalizedString("Yes"), NSLocalizedString("Yes, download the book."), NSLocalizedString("No"),
                   NSLocalizedString("No, don't download the book right now.")))
    return;
  spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { co_await model->downloadAsset(); }, book);
}

std::shared_ptr<BookViewModel> LibraryCoordinator::findBookViewModel(const std::string& bookId) const
{
  const auto& books = unfilteredBooklist.value();
  if (!books)
    return nullptr;
  for (const auto& book : *books)
    if (book->book()->id() == bookId)
      return book;
  return nullptr;
}

std::shared_ptr<BookViewModel> LibraryCoordinator::findBookViewModelForBook(const std::shared_ptr<Book>& book) const
{
  const auto metadata = book ? book->metadata() : nullptr;
  const auto& books = unfilteredBooklist.value();
  if (!metadata || !books)
    return nullptr;
  const std::string identifier = metadata->getBookIdentifier();
  for (const auto& each : *books)
    if (const auto eachMetadata = each->book()->metadata(); eachMetadata && eachMetadata->getBookIdentifier() == identifier)
      return each;
  return nullptr;
}

bool LibraryCoordinator::hasBookInLibrary(const std::string& bookId) const { return findBookViewModel(bookId) != nullptr; }

void LibraryCoordinator::returnToLibrary()
{
  if (const auto manager = windowController.lock())
    manager->showLibraryWindow();
  if (containerCoordinator)
    containerCoordinator->selectLibraryTab();
}
