#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/reactive/AnyCancellable.h"

#include <any>
#include <memory>
#include <optional>

class BookNavBarCoordinator;
class BookPanelsCoordinator;
class HighlightersCoordinator;
class LexivaneCoordinator;
class LibraryCoordinator;
class NavBarViewController;
class PreferencesCoordinator;
class PrintCoordinator;
class ReadAloudCoordinator;
class ReaderCoordinator;
class ReaderViewModel;

// The target of the main menu's reader commands for one reader window. It carries each
// command out through the reader's coordinators and view models and validates every
// item: enabled or not, and for many items the title, check mark and hidden flag. It
// holds no reader state of its own but a mirror of the contents panel's visibility;
// every collaborator is held weakly, and one that is gone disables its items.
class BookMenuViewController : public NSViewController {
public:
  explicit BookMenuViewController(const NSCoder& coder);

  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // The reader's collaborators, in the order the reader coordinator hands them over.
  struct Collaborators {
    std::weak_ptr<ReaderCoordinator> readerCoordinator;
    std::weak_ptr<PreferencesCoordinator> preferencesCoordinator;
    std::weak_ptr<HighlightersCoordinator> highlightersCoordinator;
    std::weak_ptr<NavBarViewController> navBarVC;
    std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
    std::weak_ptr<BookNavBarCoordinator> bookNavBarCoordinator;
    std::weak_ptr<PrintCoordinator> printCoordinator;
    std::weak_ptr<ReadAloudCoordinator> readAloudCoordinator;
    std::weak_ptr<ReaderViewModel> readerViewModel;
    std::weak_ptr<LexivaneCoordinator> lexivaneCoordinator;
    std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  };
  // Stores the collaborators, then follows the contents panel's visibility.
  virtual void populate(const Collaborators& collaborators);
  const Collaborators& collaborators() const { return collaborators_; }

  // The commands, by their action messages.
  virtual void printBook(const std::any& sender);
  virtual void checkForBookUpdate(const std::any& sender);
  virtual void previousPage(const std::any& sender);
  virtual void nextPage(const std::any& sender);
  virtual void backToPreviousPage(const std::any& sender);
  virtual void gotoPage(const std::any& sender);
  virtual void bookHome(const std::any& sender);
  virtual void close(const std::any& sender);
  virtual void handleTOCTopLevel(const std::any& sender);
  virtual void handleTOCSubLevel(const std::any& sender);
  virtual void find(const std::any& sender);
  virtual void findNext(const std::any& sender);
  virtual void showTOC(const std::any& sender);
  virtual void showSearchPanel(const std::any& sender);
  virtual void showWorkbookPanel(const std::any& sender);
  virtual void showAskwynPanel(const std::any& sender);
  virtual void showMarginNotes(const std::any& sender);
  virtual void closePanels(const std::any& sender);
  virtual void increaseTextSizeOrZoom(const std::any& sender);
  virtual void decreaseTextSizeOrZoom(const std::any& sender);
  virtual void toggleFitWidth(const std::any& sender);
  virtual void toggleFitHeight(const std::any& sender);
  virtual void toggleDoublePage(const std::any& sender);
  virtual void toggleContinuousScrolling(const std::any& sender);
  virtual void toggleFastHighlights(const std::any& sender);
  virtual void showCitations(const std::any& sender);
  virtual void showCopyURL(const std::any& sender);
  virtual void createBookmark(const std::any& sender);
  virtual void handleReadAloudMenu(const std::any& sender);
  virtual void showReaderPreferences(const std::any& sender);
  virtual void showHelp(const std::any& sender);
  virtual void toggleConfirmOnQuit(const std::any& sender);
  virtual void quitApplication(const std::any& sender);
  virtual void bookDetails(const std::any& sender);
  virtual void bookAccessibilityClaims(const std::any& sender);
  virtual void toggleFavorites(const std::any& sender);
  virtual void downloadOrOpenBook(const std::any& sender);
  virtual void removeDownload(const std::any& sender);

  virtual bool validateItem(NSMenuItem& item);
  virtual bool canDecreaseTextSize();
  virtual bool canZoomOut();
  // One tenth of the viewer's range, kept within the range.
  virtual void decreaseTextSizeOrZoom();
  virtual void increaseTextSizeOrZoom();
  virtual bool canResizeText();
  virtual bool canIncreaseTextSize();
  virtual bool canScale();
  virtual bool canZoomIn();
  // Navigates the viewer to the contents entry that the menu item represents.
  virtual void navigateToTOCItem(const std::any& sender);
  virtual void bindTOCVisibility();

  bool tocVisible() const { return tocVisible_; }

private:
  void registerActions();
  bool validateReaderItem(NSMenuItem& item, ReaderCoordinator& reader, BookPanelsCoordinator& panels,
                          BookNavBarCoordinator& navBarCoordinator, bool& decided);
  bool validateSettingsItem(NSMenuItem& item, bool& decided);
  bool validateLibraryItem(NSMenuItem& item);
  void stepTextSizeOrZoom(int direction);

  Collaborators collaborators_;
  Cancellables subscriptions_;
  bool tocVisible_ = false;
};
