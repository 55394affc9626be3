#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

std::shared_ptr<BookViewModel> LibraryCoordinator::currentBook() const
{
  return bookInfoBookViewModel ? bookInfoBookViewModel : selectedBookViewModel;
}

bool LibraryCoordinator::currentBookHasResourceKind(ResourceKind kind) const
{
  return hasResourceKindForBook(currentBook(), kind);
}

std::optional<std::string> LibraryCoordinator::downloadOrOpenMenuTitle() const
{
  if (!currentBookHasResourceKind(ResourceKind::eBook))
    return std::nullopt;
  const auto& state = currentBook()->downloadState().value();
  if (!state || state->kind == DownloadState::Kind::bookInCloud)
    return NSLocalizedString("Download Book");
  // A download that has reached its end opens the book, although its state may not
  // have turned yet.
  if (state->kind == DownloadState::Kind::downloading && state->progress < 1.0f)
    return NSLocalizedString("Cancel Download");
  return NSLocalizedString("Open book");
}

std::optional<std::string> LibraryCoordinator::favoritesMenuTitle() const
{
  return favoritesMenuTitleForBook(currentBook());
}

bool LibraryCoordinator::canShowBookDetails() const { return canShowBookDetailsForBook(currentBook()); }
bool LibraryCoordinator::canShowAccessibilityClaims() const
{
  return canShowAccessibilityClaimsForBook(currentBook());
}
bool LibraryCoordinator::canCheckForBookUpdate() const { return canCheckForBookUpdateForBook(currentBook()); }
bool LibraryCoordinator::canRemoveDownload() const { return isBookDownloadedForMenu(currentBook()); }

void LibraryCoordinator::downloadOrOpenCurrentBook()
{
  record("downloadOrOpenCurrentBook");
  if (const auto book = currentBook())
    book->openOrDownload();
}

void LibraryCoordinator::showCurrentBookDetails()
{
  record("showCurrentBookDetails");
  if (const auto book = currentBook())
    showBookDetails(book, nullptr);
}

void LibraryCoordinator::showCurrentBookAccessibilityClaims()
{
  record("showCurrentBookAccessibilityClaims");
  if (const auto book = currentBook())
    toggleBookDetails(book, nullptr, true);
}

void LibraryCoordinator::toggleCurrentBookFavorite()
{
  record("toggleCurrentBookFavorite");
  const auto book = currentBook();
  if (!book)
    return;
  if (book->isFavorite().value())
    toggleFavorite(book);
  else
    book->addToFavorites();
}

void LibraryCoordinator::checkCurrentBookForUpdate()
{
  record("checkCurrentBookForUpdate");
  checkForBookUpdate(currentBook(), true);
}

void LibraryCoordinator::removeCurrentBookDownload()
{
  record("removeCurrentBookDownload");
  removeDownload(currentBook());
}

void LibraryCoordinator::searchLibrary(const std::string& text)
{
  assertMainThread("LibraryCoordinator.searchLibrary");
  record("searchLibrary");
  if (const auto manager = windowController.lock())
    manager->showLibraryWindow();
  logEvent(AnalyticsEvent::search_perform);
  if (containerCoordinator && containerCoordinator->topViewController)
    containerCoordinator->topViewController->showLibrarySearch(text);
}

void LibraryCoordinator::refreshFavorites()
{
  if (const auto library = libraryViewModel.lock())
    library->_refreshFavorites.accept();
}

void LibraryCoordinator::toggleFavorite(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("LibraryCoordinator.toggleFavorite");
  if (!book)
    return;
  // The page lets go of the book before the removal is announced.
  if (const auto library = libraryViewModel.lock();
      library && library->selectedTab.value() == Tab::favorites && containerCoordinator)
    containerCoordinator->refreshFavorites();
  book->removeFromFavorites();
}

void LibraryCoordinator::removeDownload(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("LibraryCoordinator.removeDownload");
  if (!book)
    return;
  DispatchQueue::main().async([weakSelf = weak_from_this(), book] {
    if (const auto self = weakSelf.lock())
      self->removeFromDevice(book);
  });
}
