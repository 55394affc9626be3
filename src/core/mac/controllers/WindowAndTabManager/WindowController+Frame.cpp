// The main window's saved frame; reopening the books of the last run.

#include "core/mac/controllers/MainViewController.h"
#include "core/mac/controllers/Reader/Book/BookViewController.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"
#include "core/mac/controllers/WindowAndTabManager/WindowController.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/util/BookHistory.h"
#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/logging/LogDebug.h"

#include <algorithm>

namespace {

const char* const screenKey = "window-pos-screen";
const char* const minXKey = "window-pos-minX";
const char* const minYKey = "window-pos-minY";
const char* const widthKey = "window-pos-width";
const char* const heightKey = "window-pos-height";

// Whether the application's window manager follows a signed-in account.
bool signedIn()
{
  const auto manager = WindowController::shared();
  return manager && manager->isSignedIn;
}

bool contains(const std::vector<std::shared_ptr<BookViewModel>>& books, const BookViewModel& book)
{
  return std::any_of(books.begin(), books.end(), [&book](const auto& listed) { return listed && *listed == book; });
}

} // namespace

// The saved frame

void WindowController::restoreWindowSizeOnce()
{
  assertMainThread("WindowController.restoreWindowSizeOnce");
  if (saveWindowResizes)
    return;
  restoreSavedWindowSize();
  saveWindowResizes = true;
}

NSRect WindowController::clampedToScreen(NSRect frame, NSRect screen)
{
  auto& [origin, size] = frame;
  if (origin.x < screen.minX())
    origin.x = screen.minX();
  if (origin.x + size.width > screen.maxX()) {
    origin.x = screen.minX();
    size.width = screen.size.width;
  }
  if (size.height > screen.maxY())
    size.height = screen.maxY();
  // A frame saved below the screen (its arrangement changed) would open off screen.
  if (origin.y < screen.minY())
    origin.y = screen.minY();
  if (origin.y + size.height > screen.maxY()) {
    origin.y = screen.minY();
    size.height = screen.size.height;
  }
  return frame;
}

void WindowController::restoreSavedWindowSize()
{
  assertMainThread("WindowController.restoreSavedWindowSize");
  const auto main = std::dynamic_pointer_cast<MainViewController>(contentViewController());
  const auto window = main ? main->mainWindow.lock() : nullptr;
  if (!signedIn() || windowSizeRestored || !window)
    return;
  windowSizeRestored = true;
  const auto& store = (*anonymousUserStore_)();
  long screenIndex = long(store.getInt(screenKey));
  const double height = store.getFloat(heightKey);
  const double width = store.getFloat(widthKey);
  NSRect frame{store.getFloat(minXKey), store.getFloat(minYKey), width, height};
  if (height != 0 && width != 0) {
    const auto screens = NSScreen::screens();
    if (screens.empty())
      return;
    if (screenIndex < 0 || screenIndex >= long(screens.size()))
      screenIndex = 0;
    frame = clampedToScreen(frame, screens[std::size_t(screenIndex)]->frame());
  } else {
    const auto screen = NSScreen::main();
    if (!screen)
      return;
    const auto size = screen->frame().size;
    frame.size = {0.9 * size.width, 0.9 * size.height};
    frame.origin = {0.5 * size.width - 0.5 * frame.size.width, 0.5 * size.height - 0.5 * frame.size.height};
    screenIndex = 0;
  }
  if (window->styleMask().contains(NSWindowStyleMask::fullScreen)) {
    logDebug("toggling full screen from restore");
    window->toggleFullScreen(shared_from_this());
  }
  const NSRect current = window->frame();
  if (current.origin.x == frame.origin.x && current.origin.y == frame.origin.y &&
      current.size.width == frame.size.width && current.size.height == frame.size.height)
    return;
  windowScreenAndFrame = ScreenAndFrame{screenIndex, frame, false};
  logDebug("restoring saved window size");
  window->setFrame(frame, true);
}

void WindowController::recordWindowFrame(MyWindow& window)
{
  assertMainThread("WindowController.recordWindowFrame");
  if (!signedIn() || !saveWindowResizes)
    return;
  if (!windowSizeRestored) {
    restoreSavedWindowSize();
    return;
  }
  const auto main = std::dynamic_pointer_cast<MainViewController>(contentViewController());
  const auto mainWindow = main ? main->mainWindow.lock() : nullptr;
  if (!mainWindow)
    return;
  // Only the main window's group is the library window's place.
  if (window.tabGroup() != mainWindow->tabGroup())
    return;
  long screenIndex = 0;
  if (const auto screen = window.screen()) {
    const auto screens = NSScreen::screens();
    const auto found = std::find(screens.begin(), screens.end(), screen);
    if (found != screens.end())
      screenIndex = long(found - screens.begin());
  }
  windowScreenAndFrame =
      ScreenAndFrame{screenIndex, window.frame(), window.styleMask().contains(NSWindowStyleMask::fullScreen)};
}

void WindowController::saveWindowFrame(const ScreenAndFrame& place)
{
  if (!windowSizeRestored || !place.screen || !place.frame || !place.fullScreen || *place.fullScreen)
    return;
  const auto& store = (*anonymousUserStore_)();
  store.setInt(*place.screen, screenKey);
  store.setFloat(place.frame->origin.x, minXKey);
  store.setFloat(place.frame->origin.y, minYKey);
  store.setFloat(place.frame->size.width, widthKey);
  store.setFloat(place.frame->size.height, heightKey);
}

// Reopening the books of the last run

void WindowController::reopenBooks(const std::vector<std::shared_ptr<BookViewModel>>& books)
{
  assertMainThread("WindowController.reopenBooks");
  if (reopenedBooksFromLastSession)
    return;
  const auto openEntity = bookOpenHistory ? bookOpenHistory->bookHistoryEntity : nullptr;
  std::string focusedID;
  if (books.empty()) {
    if (openEntity)
      openEntity->clearStorageEntity();
  } else if (bookOpenHistory) {
    logDebug("have bookOpenHistory");
    focusedID = bookOpenHistory->focusedItemISBN();
    bookOpenHistory->books = books;
    bool ask = true;
    for (const auto& book : bookOpenHistory->orderedBooks()) {
      const bool inLibrary = contains(books, *book);
      logDebug("book '" + book->getTitle() + "' in Library: " + (inLibrary ? "true" : "false"));
      if (!inLibrary || !book->book() || !book->book()->isDownloaded())
        continue;
      if (ask && appDirtyExit &&
          !askQuestion(NSLocalizedString("Reopen books?"),
                       NSLocalizedString("It looks like we didn't exit cleanly last time, should I try to reopen any "
                                         "books that were open?"),
                       NSLocalizedString("Yes"), NSLocalizedString("Yes, try to reopen books"),
                       NSLocalizedString("No"), NSLocalizedString("No, don't reopen books"))) {
        if (openEntity)
          openEntity->clearStorageEntity();
        focusedID.clear();
        break;
      }
      internalOpenBook(book, nullptr, std::nullopt, std::nullopt, std::nullopt, book->bookid() != focusedID);
      ask = false;
    }
    if (!focusedID.empty())
      if (auto reader = bookViewControllerForBookID(focusedID)) {
        const std::weak_ptr<WindowController> weakSelf = std::static_pointer_cast<WindowController>(shared_from_this());
        const std::weak_ptr<BookViewController> weakReader = reader;
        DispatchQueue::main().async([weakSelf, weakReader] {
          auto manager = weakSelf.lock();
          auto focused = weakReader.lock();
          if (manager && focused)
            manager->bringBookWindowForward(focused);
        });
      }
  }
  if (bookRecentHistory) {
    bookRecentHistory->books = books;
    for (const auto& book : bookRecentHistory->orderedBooks())
      addToRecentMenu(book);
  }
  // Nothing reopened in front: the library comes forward, unless a popup or dialog
  // already has the keyboard (a card's options opened as the shelf filled), which
  // losing it would close under the person's pointer.
  const auto key = NSApp->keyWindow();
  if (focusedID.empty() && (!key || std::dynamic_pointer_cast<MyWindow>(key)))
    showLibraryWindow();
  reopenedBooksFromLastSession = true;
  openPendingUrls();
}
