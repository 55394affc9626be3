#pragma once

#include "platform/appkit/views/NSViewController.h"

#include <any>
#include <memory>
#include <optional>

class BookPanelsCoordinator;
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

  std::weak_ptr<BookPanelsCoordinator> bookPanelsCoordinator;
  std::weak_ptr<ViewerBookViewController> viewer;
};
