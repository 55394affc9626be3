#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/foundation/Task.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/reactive/DisposeBag.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

class BookPanelsCoordinator;
class BookReaderDelegate;
class BookState;
class BookViewModel;
class ContextMenuCoordinator;
class FlashcardsCoordinator;
class HighlightItem;
class HighlighterListViewModel;
class HighlightersCoordinator;
class JQPopupMenuLocation;
class LibraryCoordinator;
class LibraryViewModel_V2;
class PreferencesCoordinator;
class ReaderCoordinator;
class ReaderViewModel;
class StorageEntity;
class Timer;
class URL;
class UserViewModel;
class ViewerBookViewController;
class WindowController;

// Opens one book in the framework's viewer for a reader window, builds the reader's
// view model and the viewer's delegate over it, and tells the reader coordinator how
// the open went; a failed open is explained to the user. While the book is open it
// follows the viewer's highlight, selection, link and navigation callbacks and checks
// the book for a newer version every 48 hours.
class LexivaneCoordinator : public Coordinator, public std::enable_shared_from_this<LexivaneCoordinator> {
public:
  // Starts creating the viewer on a later turn; that task keeps the coordinator alive
  // until it ends, so a failed open may release the reader coordinator that holds it.
  static std::shared_ptr<LexivaneCoordinator> create(const std::shared_ptr<BookViewModel>& bookViewModel,
                                                     const std::shared_ptr<UserViewModel>& userViewModel,
                                                     const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                                     const std::shared_ptr<WindowController>& windowController,
                                                     const std::shared_ptr<StorageEntity>& appStorageRoot,
                                                     const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                                                     const std::shared_ptr<BookState>& bookState);
  ~LexivaneCoordinator() override;

  void start() override;
  virtual void stop();
  virtual Task<> createLexivaneBookVC();
  virtual void setUpReaderViewModel();
  virtual void bindReaderDelegateEvents();
  virtual void bindErrorMessages();
  virtual void scheduleUpdateCheckTimer();
  virtual void showOpenError(const std::string& message);
  virtual void createContextMenuCoordinator(const std::shared_ptr<HighlightersCoordinator>& highlightersCoordinator,
                                            const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                                            const std::shared_ptr<BookPanelsCoordinator>& bookPanelsCoordinator,
                                            const std::shared_ptr<FlashcardsCoordinator>& flashcardsCoordinator,
                                            const std::shared_ptr<PreferencesCoordinator>& preferencesCoordinator,
                                            bool flashcardsEnabled);
  virtual void checkForUpdate(bool ifNeeded);
  void checkForUpdateIfNeeded();
  // What the user is told when the viewer cannot be made; two failures offer to remove
  // the book and download it again.
  struct OpenErrorReply {
    std::string message;
    bool offersDownloadAgain = false;
  };
  static OpenErrorReply openErrorReply(std::exception_ptr error);
  void dismissContextMenu();
  void stopReadAloud();

  // Seconds between two automatic update checks.
  static constexpr double updateCheckInterval = 172800.0;
  // The one retry of a clicked highlight the annotations do not know yet.
  static constexpr double highlightRetryDelay = 0.3;
  static constexpr double epubOverscrollPercentage = 0.4;

  std::shared_ptr<ViewerBookViewController> lexivaneBookVC;
  std::shared_ptr<ReaderViewModel> readerViewModel;
  std::shared_ptr<ContextMenuCoordinator> contextMenuCoordinator;
  std::shared_ptr<BookReaderDelegate> bookReaderDelegate;
  const std::shared_ptr<Timer>& updateCheckTimer() const { return updateCheckTimer_; }
  const std::string& debugInfo() const { return debugInfo_; }

protected:
  LexivaneCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                      const std::shared_ptr<UserViewModel>& userViewModel,
                      const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                      const std::shared_ptr<WindowController>& windowController,
                      const std::shared_ptr<ReaderCoordinator>& readerCoordinator,
                      const std::shared_ptr<BookState>& bookState);

private:
  void failOpen(std::exception_ptr error);
  void askToDownloadAgain(const std::string& question);
  void highlightSelected(const JQHighlightToken& token, const std::shared_ptr<JQPopupMenuLocation>& location);
  void selectionChanged(bool hasSelectedText, bool canBeHighlighted,
                        const std::shared_ptr<JQPopupMenuLocation>& location,
                        const std::optional<JQBookTextRange>& range);
  std::shared_ptr<HighlightItem> findHighlightItem(const JQHighlightToken& token) const;
  void openURL(const URL& url);

  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<UserViewModel> userViewModel_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::weak_ptr<BookState> bookState_;
  DisposeBag bag_;
  std::shared_ptr<Timer> updateCheckTimer_;
  std::string debugInfo_;
};
