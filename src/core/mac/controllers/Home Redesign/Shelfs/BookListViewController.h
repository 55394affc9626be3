#pragma once

#include "platform/appkit/views/IndexPath.h"
#include "platform/appkit/views/NSViewController.h"

#include <optional>
#include <string>

// A shelf page (My Library, Favorites). An early form: its group name and the selected
// book's place; the grid of book cards comes with the shelves.
class BookListViewController : public NSViewController {
public:
  explicit BookListViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  // Moves the selection one book back within its section (stays on the first book) and
  // selects it again; nothing without a group name or a selection.
  void selectBook();
  void clearSelectedBook(const std::optional<IndexPath>& indexPath) { selectedIndexPath = indexPath; }

  std::optional<std::string> groupName;
  std::optional<IndexPath> selectedIndexPath;
};
