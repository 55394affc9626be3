#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/util/UserState.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/logging/LogDebug.h"

#include <exception>

void LibraryCoordinator::checkForBookUpdate(const std::shared_ptr<BookViewModel>& book, bool showErrors)
{
  assertMainThread("LibraryCoordinator.checkForBookUpdate");
  if (!book)
    return;
  logDebug("checkForBookUpdate(" + book->bookid() + "," + (showErrors ? "true" : "false") + ")");
  if (isOfflineForUpdateCheck(showErrors))
    return;
  // Counted as a check even when the service does not answer.
  userState->setLastUpdateCheck(book->bookid());
  spawn(&LibraryCoordinator::runUpdateCheck, weak_from_this(), book, showErrors);
}

Task<> LibraryCoordinator::runUpdateCheck(std::weak_ptr<LibraryCoordinator> weakSelf,
                                          std::shared_ptr<BookViewModel> book, bool showErrors)
{
  std::optional<JQBookVersionRecord> record;
  std::optional<std::string> failure;
  try {
    auto checking = book->book()->versionCheck(false);
    record = co_await std::move(checking);
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "Unknown error";
  }
  const auto self = weakSelf.lock();
  if (!self)
    co_return;
  if (failure) {
    logDebug("Check for book updates for " + book->bookid() + " failed with " + *failure);
    if (showErrors)
      self->offerUpdateRetry(book, showErrors);
  } else if (record && record->remoteIsNewer) {
    logDebug("checkForBookUpdate:" + book->bookid() + " - Update available");
    spawn(&LibraryCoordinator::offerNewerVersion, weakSelf, book);
  } else if (showErrors) {
    presentError(NSLocalizedString("Check for Book Updates"),
                 NSLocalizedString("No book update available at this time."));
  }
}

Task<> LibraryCoordinator::offerNewerVersion(std::weak_ptr<LibraryCoordinator> weakSelf,
                                             std::shared_ptr<BookViewModel> book)
{
  auto loading = book->loadCoverItem();
  const auto cover = co_await std::move(loading);
  if (const auto self = weakSelf.lock())
    self->handleUpdateAvailable(book, cover ? std::optional(cover->pngData) : std::nullopt);
}

void LibraryCoordinator::offerUpdateRetry(const std::shared_ptr<BookViewModel>& book, bool)
{
  if (askQuestion(NSLocalizedString("Check for Book Updates"), NSLocalizedString("Book update error."),
                  NSLocalizedString("Try Again"), NSLocalizedString("Yes, try again to check for book updates"),
                  NSLocalizedString("Close"), NSLocalizedString("No, don't try the book update check again")))
    checkForBookUpdate(book, true);
}

void LibraryCoordinator::handleUpdateAvailable(const std::shared_ptr<BookViewModel>& book,
                                               const std::optional<std::vector<std::uint8_t>>& imageData)
{
  assertMainThread("LibraryCoordinator.handleUpdateAvailable");
  auto image = imageData ? NSImage::initWithData(*imageData) : nullptr;
  if (!image)
    image = NSImage::imageNamed("default-cover");
  const auto message = String::format(
      NSLocalizedString("There is a newer version of %@ available to download. Would you like to download it now?"),
      book->getTitle());
  if (!askQuestion(NSLocalizedString("New Version Available"), message, NSLocalizedString("Download"),
                   NSLocalizedString("Yes, remove and re-download this book."), NSLocalizedString("Not Now"),
                   NSLocalizedString("No, don't download the update at this time."), image))
    return;
  // The readers let go of the copy before it is removed, and the removal is posted
  // before the new download starts.
  logDebug("checkForBookUpdate:" + book->bookid() + " - closing book");
  if (const auto manager = windowController.lock())
    manager->close(book->book());
  logDebug("checkForBookUpdate:" + book->bookid() + " - deleting...");
  book->removeDownload();
  logDebug("checkForBookUpdate:" + book->bookid() + " - downloading async...");
  spawn([](std::shared_ptr<BookViewModel> model) -> Task<> { co_await model->downloadAsset(); }, book);
}
