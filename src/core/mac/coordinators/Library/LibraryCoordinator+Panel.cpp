#include "core/mac/coordinators/Library/LibraryCoordinator.h"

#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/ContainerCoordinator.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/accessibility/Rotor.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"

void LibraryCoordinator::toggleBookDetails(const std::shared_ptr<BookViewModel>& book,
                                           const std::shared_ptr<NSButton>& button, bool showAccessibilityTab)
{
  assertMainThread("LibraryCoordinator.toggleBookDetails");
  if (infoPanelShowing.value()) {
    bookInfoBookViewModel = book;
    if (containerCoordinator)
      containerCoordinator->openViewPanelBook(book, showAccessibilityTab);
    return;
  }
  closeInfoPanel(true, false);
  if (const auto main = mainViewController.lock())
    main->rotorHandler->pushItemGroup();
  ++panelOpenings_;
  panelLaunchButton = button;
  bookInfoBookViewModel = book;
  if (containerCoordinator)
    containerCoordinator->showViewPanel(book, showAccessibilityTab);
  infoPanelShowing = true;
}

void LibraryCoordinator::showBookDetails(const std::shared_ptr<BookViewModel>& book,
                                         const std::shared_ptr<NSButton>& button)
{
  logEvent(AnalyticsEvent::book_info, {{"zpid", book->bookid()}});
  toggleBookDetails(book, button, false);
}

void LibraryCoordinator::showContentMatch(const std::shared_ptr<BookViewModel>& book,
                                          const std::shared_ptr<BookContentSearchResultsViewModel>& results,
                                          const std::string& text, const std::shared_ptr<NSButton>& button)
{
  assertMainThread("LibraryCoordinator.showContentMatch");
  closeInfoPanel(true, false);
  if (const auto main = mainViewController.lock())
    main->rotorHandler->pushItemGroup();
  ++panelOpenings_;
  panelLaunchButton = button;
  if (containerCoordinator)
    containerCoordinator->showSearchPanel(book, results, text);
  infoPanelShowing = true;
}

void LibraryCoordinator::closeInfoPanel(bool clearBook, bool focusOpener)
{
  assertMainThread("LibraryCoordinator.closeInfoPanel");
  if (infoPanelShowing.value() && containerCoordinator)
    containerCoordinator->resetViewPanel();
  infoPanelShowing = false;
  if (clearBook)
    bookInfoBookViewModel.reset();
  if (focusOpener)
    focusPanelLaunchButton();
  if (const auto main = mainViewController.lock())
    popRotorItemsToRoot(main->rotorHandler->rotorItemsStack());
  if (focusOpener)
    DispatchQueue::main().asyncAfter(refocusDelay, [weakSelf = weak_from_this(), opening = panelOpenings_] {
      // A panel opened meanwhile has the focus and its own opener to return to.
      if (const auto self = weakSelf.lock(); self && self->panelOpenings_ == opening)
        self->refocusPanelLaunchButton();
    });
}

void LibraryCoordinator::focusPanelLaunchButton()
{
  if (!panelLaunchButton)
    return;
  if (const auto window = panelLaunchButton->window()) {
    window->makeKeyAndOrderFront(std::any());
    window->makeFirstResponder(panelLaunchButton);
  }
  panelLaunchButton->setAccessibilityFocused(true);
}

// Once more when the panel has gone, then the button is forgotten.
void LibraryCoordinator::refocusPanelLaunchButton()
{
  focusPanelLaunchButton();
  panelLaunchButton.reset();
}

void LibraryCoordinator::removeFromDevice(const std::shared_ptr<BookViewModel>& book)
{
  assertMainThread("LibraryCoordinator.removeFromDevice");
  const std::string format =
      book->book()->isSideLoaded()
          ? "Are you sure you want to remove %@ from your device?"
          : "Are you sure you want to remove %@ from your device?  It will still be available for download from your "
            "library.";
  const std::string title = book->getTitle();
  if (!askQuestion(NSLocalizedString("Remove book from device"), String::format(NSLocalizedString(format), title),
                   NSLocalizedString("Remove"), NSLocalizedString("Yes, remove this book from the device"),
                   NSLocalizedString("Cancel"), NSLocalizedString("Cancel and leave book on device")))
    return;
  announce(String::format(NSLocalizedString("Book %@ removed from device"), title));
  if (const auto manager = windowController.lock())
    manager->close(book);
  book->removeDownload();
}

void LibraryCoordinator::showImportSummary(const std::string& message, const std::string& details)
{
  const auto answer = askQuestionAnswer(NSLocalizedString("Import Book"), message, NSLocalizedString("OK"), "",
                                        NSLocalizedString(message == details ? "Copy" : "Copy details to clipboard"),
                                        std::string());
  // Only the copy button copies: Escape, or no window to ask on, closes like "OK".
  if (answer && !*answer) {
    const auto pasteboard = NSPasteboard::general();
    pasteboard->clearContents();
    pasteboard->setString(details, NSPasteboardType::string);
  }
}
