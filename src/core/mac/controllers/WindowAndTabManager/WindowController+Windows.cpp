// Reader, figure and review windows and tabs; closing them; the window events.

#include "core/mac/app/ExceptionWrapper.h"
#include "core/mac/app/PresentFatalError.h"
#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureViewerViewController.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureWindowController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardReviewViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/coordinators/AppCoordinator.h"
#include "core/mac/coordinators/Reader/ReaderCoordinator.h"
#include "core/mac/ui/views/ViewTreeHelpers.h"
#include "core/mac/util/BookHistory.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/UserViewModel.h"
#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/logging/LogDebug.h"
#include "platform/reactive/operators/Throttle.h"

#include <algorithm>

namespace {

const char* const closeAction = "redXCloseWindow:";
const char* const openRecentAction = "openRecentBook:";
// Open Recent holds 20 books above its three fixed items.
const long recentMenuLimit = 23;
const long recentBooksKept = 20;
const NSSize figureMinimumSize{250, 250};

// A new tab joins the main window's group after its last tab, whichever tab is in front:
// the tabs stand in the order their books were opened, as reopened books come back.
void addAsLastTab(NSWindow& mainWindow, const std::shared_ptr<NSWindow>& window)
{
  const auto tabs = mainWindow.tabbedWindows();
  NSWindow& last = tabs && !tabs->empty() ? *tabs->back() : mainWindow;
  last.addTabbedWindow(window, NSWindowOrderingMode::above);
}

bool isDownloaded(const BookViewModel& bookViewModel)
{
  return bookViewModel.book() && bookViewModel.book()->isDownloaded();
}

template <class T>
std::string orNil(const std::optional<T>& value, std::string (*describe)(const T&))
{
  return value ? describe(*value) : std::string("nil");
}

std::string describeLocation(const JQBookLocation& location) { return location.getCFI(); }
std::string describeText(const std::string& text) { return text; }
std::string describePanel(const TrailingPanelType& type) { return description(type); }

std::vector<std::shared_ptr<MyWindow>> myWindows()
{
  std::vector<std::shared_ptr<MyWindow>> windows;
  for (const auto& window : NSApp->windows())
    if (auto myWindow = std::dynamic_pointer_cast<MyWindow>(window))
      windows.push_back(myWindow);
  return windows;
}

template <class Content>
std::shared_ptr<Content> contentOf(const NSWindow& window)
{
  return std::dynamic_pointer_cast<Content>(window.contentViewController());
}

bool sameBook(const std::shared_ptr<BookViewModel>& one, const BookViewModel& other) { return one && *one == other; }

[[noreturn]] void cannotCreateWindow(const std::string& line)
{
  logDebug(line);
  presentFatalError(NSLocalizedString("Fatal Error"), NSLocalizedString("Can't create views"));
}

void noRestoration(NSWindow& window)
{
  window.setRestorable(false);
  window.disableSnapshotRestoration();
}

} // namespace

// Opening

void WindowController::internalOpenBook(const std::shared_ptr<BookViewModel>& bookViewModel,
                                        const std::shared_ptr<JQLink>& link,
                                        const std::optional<JQBookLocation>& location,
                                        const std::optional<std::string>& searchQuery,
                                        std::optional<TrailingPanelType> panelType, bool delayedOpen)
{
  assertMainThread("WindowController.internalOpenBook");
  if (!bookViewModel)
    return;
  logDebug("WindowManager::internalOpenBook - ZPID: " + bookViewModel->bookid() + " Title: " +
           bookViewModel->getTitle() + " link: " + (link ? link->description() : std::string("nil")) +
           " location: " + orNil(location, describeLocation) + " searchQuery: " + orNil(searchQuery, describeText) +
           " panelType: " + orNil(panelType, describePanel));
  if (!isDownloaded(*bookViewModel))
    return;
  findOrCreateBookWindow(bookViewModel, link, location, searchQuery, panelType, true, delayedOpen);
  addToRecentMenu(bookViewModel);
  if (bookRecentHistory)
    bookRecentHistory->addBook(bookViewModel->bookid());
  // Before the reopen step has run, what opens is not yet recorded as open.
  if (reopenedBooksFromLastSession && bookOpenHistory)
    bookOpenHistory->addBook(bookViewModel->bookid());
}

void WindowController::bringBookWindowForward(const std::shared_ptr<BookViewController>& bookViewController)
{
  assertMainThread("WindowController.bringBookWindowForward");
  const auto window = bookViewController ? bookViewController->view()->window() : nullptr;
  if (!window)
    return;
  myMakeKeyAndOrderFront(window);
  if (auto content = window->contentViewController())
    content->view()->becomeFirstResponder();
}

void WindowController::findOrCreateBookWindow(const std::shared_ptr<BookViewModel>& bookViewModel,
                                              const std::shared_ptr<JQLink>& link,
                                              const std::optional<JQBookLocation>& location,
                                              const std::optional<std::string>& searchQuery,
                                              std::optional<TrailingPanelType> panelType, bool selectWindowOnOpen,
                                              bool delayedOpen)
{
  assertMainThread("WindowController.findOrCreateBookWindow");
  if (!bookViewModel || !isDownloaded(*bookViewModel))
    return;
  logDebug("creating book window for " + bookViewModel->logDescription() + "...");
  if (auto reader = bookViewController(*bookViewModel)) {
    logDebug("...already created book window for " + bookViewModel->logDescription());
    if (selectWindowOnOpen)
      bringBookWindowForward(reader);
    reader->onOpenBook(link, location, searchQuery, panelType);
    return;
  }
  const auto user = userViewModel.lock();
  if (!session || !user || !appConfig)
    cannotCreateWindow(std::string("session: ") + (session ? "present" : "nil") +
                       ", userViewModel: " + (user ? user->description() : std::string("nil")) +
                       ", or appConfig: " + (appConfig ? "present" : "nil") + " is nil");
  const auto controller = newReaderWindow(bookViewModel);
  if (!controller)
    cannotCreateWindow("newWindow Book Window Controller failed");
  const auto reader = std::dynamic_pointer_cast<BookViewController>(controller->contentViewController());
  if (!reader)
    cannotCreateWindow("contentViewController is not BookViewController");
  logDebug("windowControllers " + std::to_string(windowControllers.size()) + " adding");
  windowControllers.push_back(controller);
  reader->populate(user, session, std::static_pointer_cast<WindowController>(shared_from_this()), libraryCoordinator,
                   bookViewModel, appConfig->brand(), appConfig->getAppName() + " " + appConfig->getAppVersion(),
                   appConfig->onboardingEnabled(), appConfig->showAccountEnabled(), appConfig->flashcardsEnabled(),
                   link, location, searchQuery, panelType, delayedOpen);
  // A reader that refused its book has closed its window already.
  if (selectWindowOnOpen && reader->readerCoordinator)
    bringBookWindowForward(reader);
}

NSStoryboard& WindowController::bookStoryboard()
{
  if (!bookStoryboard_)
    bookStoryboard_ = make<NSStoryboard>("Book");
  return *bookStoryboard_;
}

NSStoryboard& WindowController::flashcardsStoryboard()
{
  if (!flashcardsStoryboard_)
    flashcardsStoryboard_ = make<NSStoryboard>("Flashcards");
  return *flashcardsStoryboard_;
}

NSStoryboard& WindowController::figureViewerStoryboard()
{
  if (!figureViewerStoryboard_)
    figureViewerStoryboard_ = make<NSStoryboard>("FigureViewer");
  return *figureViewerStoryboard_;
}

std::shared_ptr<NSWindowController> WindowController::newReaderWindow(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  auto controller =
      std::dynamic_pointer_cast<NSWindowController>(bookStoryboard().instantiateController("Book Window Controller"));
  if (!controller)
    return nullptr;
  logDebug("created windowController");
  setNewWindowConfig(NSWindowController::window(), *controller, documentTabbingIdentifier, bookViewModel->getTitle());
  logDebug("newReaderWindow done");
  return controller;
}

std::shared_ptr<NSWindowController>
WindowController::newFlashcardsWindow(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  auto controller = std::dynamic_pointer_cast<NSWindowController>(
      flashcardsStoryboard().instantiateController("Flashcard Review Window Controller"));
  if (!controller)
    return nullptr;
  logDebug("created windowController");
  setNewWindowConfig(NSWindowController::window(), *controller, documentTabbingIdentifier,
                     NSLocalizedString("Flashcards") + " - " + bookViewModel->getTitle());
  logDebug("newFlashcardsWindow done");
  return controller;
}

void WindowController::setNewWindowConfig(const std::shared_ptr<NSWindow>& window, NSWindowController& windowController,
                                          const std::string& tabGroup, const std::string& title)
{
  const auto newWindow = windowController.window();
  if (!window || !newWindow)
    return;
  noRestoration(*newWindow);
  const auto self = std::static_pointer_cast<WindowController>(shared_from_this());
  newWindow->setWindowController(self);
  newWindow->setTabbingIdentifier(tabGroup);
  newWindow->setTitle(title);
  newWindow->setAccessibilityTitle(title);
  if (auto manager = std::dynamic_pointer_cast<WindowController>(window->windowController()))
    newWindow->setDelegate(manager);
  newWindow->setTitlebarAppearsTransparent(true);
  newWindow->setBackgroundColor(NSColor::colorNamed("PaletteDefaultBackground"));
  if (openBooksInNewWindow) {
    logDebug("openning '" + title + "' in its own window");
  } else {
    logDebug("openning '" + title + "' in a tabbed window");
    addAsLastTab(*window, newWindow);
  }
  if (auto close = newWindow->standardWindowButton(NSWindowButton::closeButton)) {
    close->setTarget(shared_from_this());
    close->setAction(std::string(closeAction));
  }
}

void WindowController::openFlashcardReview(const std::shared_ptr<BookViewModel>& bookViewModel,
                                           const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel)
{
  assertMainThread("WindowController.openFlashcardReview");
  logDebug("WindowManager::openFlashcardReview()");
  if (!bookViewModel || !isDownloaded(*bookViewModel))
    return;
  if (!bookViewController(*bookViewModel))
    internalOpenBook(bookViewModel, nullptr, std::nullopt, std::nullopt, std::nullopt, false);
  createWindowForFlashcards(bookViewModel, flashcardDeckViewModel);
  addToRecentMenu(bookViewModel);
  if (reopenedBooksFromLastSession && bookOpenHistory)
    bookOpenHistory->addBook(bookViewModel->bookid());
  if (bookRecentHistory)
    bookRecentHistory->addBook(bookViewModel->bookid());
}

void WindowController::createWindowForFlashcards(const std::shared_ptr<BookViewModel>& bookViewModel,
                                                 const std::shared_ptr<FlashcardDeckViewModel>& flashcardDeckViewModel)
{
  assertMainThread("WindowController.createWindowForFlashcards");
  logDebug("creating flashcard review window for " + bookViewModel->logDescription() + "...");
  if (!isDownloaded(*bookViewModel)) {
    logDebug("...book not downloaded " + bookViewModel->logDescription());
    return;
  }
  if (!appConfig)
    cannotCreateWindow("appConfig: nil is nil");
  // One review per book: an open one is left first, which brings the reader forward.
  closeFlashcardReview(bookViewModel);
  const auto controller = newFlashcardsWindow(bookViewModel);
  if (!controller)
    cannotCreateWindow("newWindow Flashcard Review Window Controller failed");
  const auto review = std::dynamic_pointer_cast<FlashcardReviewViewController>(controller->contentViewController());
  if (!review)
    cannotCreateWindow("contentViewController is not FlashcardReviewViewController");
  logDebug("windowControllers " + std::to_string(windowControllers.size()) + " adding");
  windowControllers.push_back(controller);
  review->populate(std::static_pointer_cast<WindowController>(shared_from_this()), flashcardDeckViewModel,
                   bookViewModel, appConfig->appearanceEnabled());
  controller->window()->orderFrontRegardless();
  logDebug("...created flashcard review window  " + bookViewModel->logDescription());
}

void WindowController::openFigureViewer(const std::shared_ptr<BookViewModel>& bookViewModel,
                                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                        const std::shared_ptr<FigureViewModel>& anotherFigureViewModel,
                                        const std::shared_ptr<Book>& book,
                                        const std::optional<JQBookLocation>& imageLocation,
                                        const std::optional<std::string>& imagePath,
                                        const std::optional<std::string>& altText)
{
  assertMainThread("WindowController.openFigureViewer");
  const auto controller = std::dynamic_pointer_cast<FigureWindowController>(
      figureViewerStoryboard().instantiateController("Figure Window Controller"));
  if (!controller)
    cannotCreateWindow("instantiateController FigureWindowController failed");
  const auto mainWindow = NSWindowController::window();
  const auto figureWindow = controller->window();
  if (mainWindow && figureWindow) {
    noRestoration(*figureWindow);
    figureWindow->setWindowController(std::static_pointer_cast<WindowController>(shared_from_this()));
    figureWindow->setTabbingIdentifier(documentTabbingIdentifier);
    figureWindow->setMinSize(figureMinimumSize);
    figureWindow->setTitle("");
    if (auto manager = std::dynamic_pointer_cast<WindowController>(mainWindow->windowController()))
      figureWindow->setDelegate(manager);
    if (openFigureViewerInNewWindow) {
      figureWindow->setStyleMask(figureWindow->styleMask() | NSWindowStyleMask::fullSizeContentView);
      figureWindow->setTitlebarAppearsTransparent(true);
      figureWindow->setTitleVisibility(NSWindowTitleVisibility::hidden);
    } else {
      addAsLastTab(*mainWindow, figureWindow);
    }
    if (auto close = figureWindow->standardWindowButton(NSWindowButton::closeButton)) {
      close->setTarget(shared_from_this());
      close->setAction(std::string(closeAction));
    }
    myMakeKeyAndOrderFront(figureWindow);
  }
  const auto viewer = std::dynamic_pointer_cast<FigureViewerViewController>(controller->contentViewController());
  if (!viewer)
    cannotCreateWindow("contentViewController is not FigureViewerViewController");
  logDebug("windowControllers " + std::to_string(windowControllers.size()) + " adding");
  windowControllers.push_back(controller);
  viewer->loadViewIfNeeded();
  viewer->configure(std::static_pointer_cast<WindowController>(shared_from_this()), bookViewModel, readerViewModel,
                    anotherFigureViewModel, book, imageLocation, imagePath, altText);
}

std::shared_ptr<BookViewController> WindowController::bookViewController(const BookViewModel& bookViewModel)
{
  for (const auto& window : myWindows())
    if (auto reader = contentOf<BookViewController>(*window); reader && sameBook(reader->bookViewModel, bookViewModel))
      return reader;
  return nullptr;
}

std::shared_ptr<BookViewController> WindowController::bookViewControllerForBookID(const std::string& bookID)
{
  for (const auto& window : myWindows())
    if (auto reader = contentOf<BookViewController>(*window); reader && reader->bookID() == bookID)
      return reader;
  return nullptr;
}

void WindowController::addToRecentMenu(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("WindowController.addToRecentMenu");
  if (!recentlyOpenedSubMenu)
    return;
  const auto items = recentlyOpenedSubMenu->items();
  for (const auto& item : items)
    if (const auto* book = std::any_cast<std::shared_ptr<BookViewModel>>(&item->representedObject());
        book && sameBook(*book, *bookViewModel)) {
      recentlyOpenedSubMenu->removeItem(item);
      break;
    }
  auto item = make<NSMenuItem>(bookViewModel->getTitle(), openRecentAction, "");
  item->setRepresentedObject(bookViewModel);
  recentlyOpenedSubMenu->insertItem(item, 0);
  while (recentlyOpenedSubMenu->numberOfItems() > recentMenuLimit) {
    const auto oldest = recentlyOpenedSubMenu->item(recentBooksKept);
    if (const auto* book = std::any_cast<std::shared_ptr<BookViewModel>>(&oldest->representedObject()); book && *book)
      removeFromRecentHistory(**book);
    recentlyOpenedSubMenu->removeItem(recentBooksKept);
  }
}

void WindowController::removeFromRecentHistory(const BookViewModel& bookViewModel)
{
  assertMainThread("WindowController.removeFromRecentHistory");
  if (bookRecentHistory && bookRecentHistory->bookHistoryEntity)
    bookRecentHistory->bookHistoryEntity->removeChild(bookRecentHistory->_prequel + bookViewModel.bookid());
}

// Closing

void WindowController::close(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("WindowController.close");
  logDebug("WindowManager::close()");
  if (!bookViewModel)
    return;
  if (bookOpenHistory && bookOpenHistory->bookHistoryEntity)
    bookOpenHistory->bookHistoryEntity->removeChild(bookOpenHistory->_prequel + bookViewModel->bookid());
  for (const auto& window : myWindows()) {
    const auto reader = contentOf<BookViewController>(*window);
    const auto review = contentOf<FlashcardReviewViewController>(*window);
    if ((reader && sameBook(reader->bookViewModel, *bookViewModel)) ||
        (review && sameBook(review->bookViewModel, *bookViewModel)))
      myWindowClose(window);
  }
}

void WindowController::close(const std::shared_ptr<Book>& book)
{
  assertMainThread("WindowController.close");
  logDebug("WindowManager::close()");
  if (!book)
    return;
  const std::string id = book->id();
  for (const auto& window : myWindows()) {
    if (auto reader = contentOf<BookViewController>(*window); reader && reader->bookViewModel &&
                                                               reader->bookViewModel->bookid() == id) {
      if (bookOpenHistory && bookOpenHistory->bookHistoryEntity)
        bookOpenHistory->bookHistoryEntity->removeChild(bookOpenHistory->_prequel + id);
      myWindowClose(window);
    } else if (auto review = contentOf<FlashcardReviewViewController>(*window);
               review && review->bookViewModel && review->bookViewModel->bookid() == id) {
      myWindowClose(window);
    }
  }
}

void WindowController::closeFlashcardReview(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("WindowController.closeFlashcardReview");
  logDebug("WindowManager::closeFlashcardReview()");
  if (!bookViewModel)
    return;
  for (const auto& window : myWindows())
    if (auto review = contentOf<FlashcardReviewViewController>(*window);
        review && sameBook(review->bookViewModel, *bookViewModel)) {
      myWindowClose(window);
      internalOpenBook(bookViewModel, nullptr, std::nullopt, std::nullopt, std::nullopt, false);
      return;
    }
}

void WindowController::closeFigureViewer(const std::shared_ptr<BookViewModel>& bookViewModel)
{
  assertMainThread("WindowController.closeFigureViewer");
  logDebug("WindowManager::closeFigureViewer()");
  if (!bookViewModel)
    return;
  for (const auto& window : myWindows())
    if (auto viewer = contentOf<FigureViewerViewController>(*window);
        viewer && sameBook(viewer->bookViewModel.lock(), *bookViewModel)) {
      myWindowClose(window);
      return;
    }
}

void WindowController::closeAllWindows()
{
  assertMainThread("WindowController.closeAllWindows");
  auto manager = shared();
  if (!manager)
    return;
  manager->closeAllButLibrary();
  if (manager->bookOpenHistory && manager->bookOpenHistory->bookHistoryEntity)
    manager->bookOpenHistory->bookHistoryEntity->clearStorageEntity();
}

void WindowController::closeWindowsOfRemovedBooks(const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books)
{
  assertMainThread("WindowController.closeWindowsOfRemovedBooks");
  if (!books)
    return;
  const auto stays = [&books](const BookViewModel& bookViewModel) {
    const auto listed = std::find_if(books->begin(), books->end(),
                                     [&](const auto& book) { return sameBook(book, bookViewModel); });
    return listed != books->end() && isDownloaded(**listed);
  };
  std::vector<std::shared_ptr<BookViewModel>> toClose, reviewsToClose, figuresToClose;
  for (const auto& window : myWindows()) {
    if (auto reader = contentOf<BookViewController>(*window); reader && reader->bookViewModel) {
      if (!stays(*reader->bookViewModel))
        toClose.push_back(reader->bookViewModel);
    } else if (auto review = contentOf<FlashcardReviewViewController>(*window); review && review->bookViewModel) {
      if (!stays(*review->bookViewModel)) {
        toClose.push_back(review->bookViewModel);
        reviewsToClose.push_back(review->bookViewModel);
      }
    } else if (auto viewer = contentOf<FigureViewerViewController>(*window)) {
      if (auto book = viewer->bookViewModel.lock(); book && !stays(*book)) {
        toClose.push_back(book);
        figuresToClose.push_back(book);
      }
    }
  }
  for (const auto& book : toClose)
    close(book);
  for (const auto& book : reviewsToClose)
    closeFlashcardReview(book);
  for (const auto& book : figuresToClose)
    closeFigureViewer(book);
}

void WindowController::startObservingLibrary()
{
  assertMainThread("WindowController.startObservingLibrary");
  const std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
  // One saver per library session.
  frameSaving_ = windowScreenAndFrame.publisher().throttle(frameSaveInterval, true).sink(
      [weakSelf](const ScreenAndFrame& place) {
        if (auto manager = weakSelf.lock())
          manager->saveWindowFrame(place);
      });
  const auto library = libraryViewModel.lock();
  if (!library)
    return;
  // A failed fetch is no news about the account's books: nothing closes on it.
  library->_booksInLicense
      .subscribe(
          [weakSelf](const std::optional<std::vector<std::shared_ptr<BookViewModel>>>& books) {
            if (auto manager = weakSelf.lock())
              manager->closeWindowsOfRemovedBooks(books);
          },
          [](std::exception_ptr) { logDebug("WindowManager::book list failed - windows stay open"); })
      .disposed(disposeBag);
}

// Window events

void WindowController::windowWillMiniaturize(NSWindow&)
{
  assertMainThread("WindowController.windowWillMiniaturize");
  for (const auto& window : NSApp->windows())
    if (window->isKeyWindow())
      window->resignKey();
}

void WindowController::windowDidBecomeMain(NSWindow& window)
{
  assertMainThread("WindowController.windowDidBecomeMain");
  if (!dynamic_cast<MyWindow*>(&window))
    return;
  const auto content = window.contentView();
  if (!content)
    return;
  if (auto owner = parentViewController(*content))
    owner->viewWillAppear();
  if (auto owner = parentViewController(*content))
    owner->viewDidAppear();
}

void WindowController::windowDidBecomeKey(NSWindow& window)
{
  assertMainThread("WindowController.windowDidBecomeKey");
  // Until the reopen step has read it, the last run's focus stays recorded.
  if (!dynamic_cast<MyWindow*>(&window) || !reopenedBooksFromLastSession)
    return;
  const auto entity = bookOpenHistory ? bookOpenHistory->bookHistoryEntity : nullptr;
  const std::string focusKey = bookOpenHistory ? bookOpenHistory->_prequel + "_focusedItemISBN" : std::string();
  if (auto reader = contentOf<BookViewController>(window)) {
    const auto id = reader->bookID();
    if (!id.empty() && entity)
      entity->setText(id, focusKey);
    reader->fitPanelsToWindow();
  } else if (contentOf<MainViewController>(window)) {
    if (entity)
      entity->setText("", focusKey);
  }
}

void WindowController::windowDidMove(NSWindow& window)
{
  if (auto myWindow = dynamic_cast<MyWindow*>(&window))
    recordWindowFrame(*myWindow);
}

void WindowController::windowDidEndLiveResize(NSWindow& window)
{
  if (auto myWindow = dynamic_cast<MyWindow*>(&window))
    recordWindowFrame(*myWindow);
}

void WindowController::windowDidChangeScreen(NSWindow& window)
{
  if (auto myWindow = dynamic_cast<MyWindow*>(&window))
    recordWindowFrame(*myWindow);
}

void WindowController::windowDidEnterFullScreen(NSWindow&) { logDebug("windowDidEnterFullScreen"); }

void WindowController::windowDidExitFullScreen(NSWindow&) { logDebug("windowDidExitFullScreen"); }

NSApplicationPresentationOptions WindowController::window(NSWindow&, NSApplicationPresentationOptions)
{
  logDebug("willUseFullScreenPresentationOptions");
  return NSApplicationPresentationOptions::fullScreen | NSApplicationPresentationOptions::autoHideMenuBar |
         NSApplicationPresentationOptions::autoHideDock;
}

// Lookups for menu actions sent to any responder

std::shared_ptr<LibraryCoordinator> WindowController::libraryCoordinatorViaWindowController()
{
  const auto manager = shared();
  return manager ? manager->libraryCoordinator : nullptr;
}

void WindowController::checkForSoftwareUpdateViaWindowController(const std::any& sender)
{
  if (auto manager = shared())
    manager->checkForSoftwareUpdate(sender);
}

void WindowController::withAppCoordinator(const std::function<void(AppCoordinator&)>& body)
{
  if (auto manager = shared())
    body(*manager->appCoordinator());
}

void WindowController::withWindowController(const std::function<void(WindowController&)>& body)
{
  if (auto manager = shared())
    body(*manager);
}
