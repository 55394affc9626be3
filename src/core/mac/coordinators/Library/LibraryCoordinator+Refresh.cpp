#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/controllers/Home Redesign/Home/TopViewController.h"
#include "core/mac/app/ShowNotification.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/operators/Skip.h"

#include <unordered_set>
#include <utility>

void LibraryCoordinator::refreshLibrary(const std::shared_ptr<NSView>& focus)
{
  assertMainThread("LibraryCoordinator.refreshLibrary");
  focusAfterLibraryRefresh = focus;
  // The Explore and Classes pages are built afresh when next shown.
  if (containerCoordinator)
    containerCoordinator->updatePanelHolder();
  updateLibrary();
}

void LibraryCoordinator::updateLibrary()
{
  assertMainThread("LibraryCoordinator.updateLibrary");
  closeInfoPanel(true, true);
  if (containerCoordinator)
    containerCoordinator->showUpdatingLibrary();
  announce(NSLocalizedString("Updating Library") + ", " + NSLocalizedString("this may take a moment..."));
  logEvent(AnalyticsEvent::main_menu_sync_books);
  if (const auto library = libraryViewModel.lock()) {
    library->updateAction.execute();
    updateAskedFor_ = library->isUpdating.value();
  }
}

void LibraryCoordinator::bindUpdates(LibraryViewModel_V2& library)
{
  const std::weak_ptr<LibraryCoordinator> weakSelf = shared_from_this();
  errorShown_ = false;
  library.updateAction.executing()
      .asDriver(false)
      .skip(1)
      .subscribe([weakSelf](bool executing) {
        if (const auto self = weakSelf.lock())
          executing ? self->updateStarted() : self->updateEnded();
      })
      .disposed(disposeBag_);
  library._errors
      .subscribe([weakSelf](const ErrorMessage& error) {
        // A book's own notice tells of its failed download.
        const auto self = weakSelf.lock();
        if (self && error.title != "Download Failed")
          self->showLibraryError(error.title, error.description);
      })
      .disposed(disposeBag_);
  // Comes while the update still runs, so that its end is not reported as a success.
  // Only an update the person asked for is reported; the library's own is logged.
  library._updateFailures
      .subscribe([weakSelf](const std::string& reason) {
        logDebug("library update failed: " + reason);
        const auto self = weakSelf.lock();
        if (!self)
          return;
        if (!self->updateAskedFor_) {
          self->errorShown_ = true;
          return;
        }
        self->showLibraryError(NSLocalizedString("Library Update Failed"),
                               String::format(NSLocalizedString("Your book list could not be updated (%@). Please "
                                                                "check your connection and try again."),
                                              reason));
      })
      .disposed(disposeBag_);
}

void LibraryCoordinator::updateStarted() { errorShown_ = false; }

void LibraryCoordinator::updateEnded()
{
  if (!errorShown_)
    spawn([]() -> Task<> {
      showNotification(MyNotificationCategories::appTextMsg, NSLocalizedString("Library Update Complete"),
                       NSLocalizedString("Your book list has been updated"));
      co_return;
    });
  errorShown_ = false;
  updateAskedFor_ = false;
  if (containerCoordinator && containerCoordinator->topViewController)
    containerCoordinator->topViewController->showUpdatingOverlay(std::nullopt, std::nullopt);
}

// Marked at once: the update may end before the sheet is answered.
void LibraryCoordinator::showLibraryError(const std::string& title, const std::string& description)
{
  errorShown_ = true;
  DispatchQueue::main().async([title, description] { presentError(title, description); });
}

void LibraryCoordinator::reopenBooksOnce(const std::optional<BookList>& books)
{
  if (reopenScheduled)
    return;
  reopenScheduled = true;
  logDebug("first book list - reopenBooks in 1.0 s");
  DispatchQueue::main().asyncAfter(reopenDelay, [weakSelf = weak_from_this(), weakManager = windowController,
                                                 list = books.value_or(BookList{})] {
    const auto coordinator = weakSelf.lock();
    const auto manager = weakManager.lock();
    if (coordinator && manager && manager->libraryCoordinator == coordinator)
      manager->reopenBooks(list);
  });
}

void LibraryCoordinator::onBookListUdate(const std::optional<BookList>& books)
{
  record("onBookListUdate");
  const bool first = !restoredBooks;
  if (first) {
    restoredBooks = true;
    reopenBooksOnce(books);
  }
  const auto previous = unfilteredBooklist.value();
  unfilteredBooklist.onNext(books.value_or(BookList{}));
  logDebug("books in license updated - count: " + std::to_string(unfilteredBooklist.value()->size()));
  const auto completion = std::exchange(libraryUpdatecompletionMethod, nullptr);
  if (completion)
    completion();
  if (first || completion)
    return;
  notifyNewBooks(previous);
  restoreFocusAfterRefresh();
}

void LibraryCoordinator::notifyNewBooks(const std::optional<BookList>& previous)
{
  const auto& current = unfilteredBooklist.value();
  if (!previous || !current || current->empty())
    return;
  std::unordered_set<std::string> known;
  for (const auto& book : *previous)
    known.insert(book->bookid());
  BookList added;
  for (const auto& book : *current)
    if (!known.contains(book->bookid()))
      added.push_back(book);
  if (added.size() == 1) {
    spawn(
        [](std::shared_ptr<BookViewModel> book) -> Task<> {
          const auto category = book->book()->isDownloaded() ? MyNotificationCategories::openBook
                                                              : MyNotificationCategories::downloadBook;
          showNotification(category, NSLocalizedString("New Book Available"),
                           String::format(NSLocalizedString("“%@” added to My Library."), book->getTitle()),
                           book);
          co_return;
        },
        added.front());
  } else if (added.size() > 1) {
    returnToLibrary();
  }
}

void LibraryCoordinator::restoreFocusAfterRefresh()
{
  const auto view = std::exchange(focusAfterLibraryRefresh, nullptr);
  if (!view)
    return;
  auto focus = [](const std::shared_ptr<NSView>& target) {
    if (const auto window = target->window())
      window->makeFirstResponder(target);
  };
  focus(view);
  // Once more when the refreshed pages have settled.
  DispatchQueue::main().asyncAfter(focusRetryDelay, [view, focus] { focus(view); });
}


