#pragma once

#include "platform/appkit/views/NSViewController.h"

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
class ViewerBookViewController;

// The target of the main menu's reader commands for one reader window: it validates
// the table-of-contents submenus through its own panels coordinator, so the submenus
// list the entries of the window they are chosen in, and carries out the commands.
class BookMenuViewController : public NSViewController {
public:
  explicit BookMenuViewController(const NSCoder& coder);

  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // Opens the table-of-contents panel.
  void handleTOCTopLevel(const std::any& sender);
  // Moves the viewer to the entry the item represents.
  void handleTOCSubLevel(const std::any& sender);
  void showCitations(const std::any& sender);
  void showCopyURL(const std::any& sender);

  // The reader's collaborators, once the reader is wired.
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
  virtual void populate(const Collaborators& collaborators);
  const Collaborators& collaborators() const { return collaborators_; }

  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
  std::weak_ptr<ViewerBookViewController> viewer;

private:
  Collaborators collaborators_;
};
