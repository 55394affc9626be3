#pragma once

#include "core/shared/viewmodels/library_v2/Tab.h"
#include "platform/appkit/views/NSViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class BookListViewController;
class BookOptionsMenuCoordinator;
class DragAndDropView;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSView;
class UserState;
class WindowController;

// The library window's top controller: the page area that shows the page the library
// model selects, and the "Updating Library" overlay. An early form: it keeps what it is
// given, shows the Explore page through the container coordinator and the two shelf
// pages it makes itself; the sidebar, the other pages and the search come with the
// home screen.
class TopViewController : public NSViewController {
public:
  explicit TopViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;

  void populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                const std::shared_ptr<WindowController>& windowController, std::string brand,
                const std::shared_ptr<UserState>& userState, const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                bool useDeclarativeLibrary, const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                bool showAccountEnabled);
  // The library search of that kind of pages.
  void setUpSearch(bool useDeclarativeLibrary);
  void selectTab(Tab tab);
  // Empty texts hide the overlay.
  void showUpdatingOverlay(const std::string& title, const std::string& detail);

  // The root view; files dropped on it are side-loaded unless dropping is off.
  std::shared_ptr<DragAndDropView> theView() const;
  // The shelf pages, made and set up once by populate.
  std::shared_ptr<BookListViewController> myLibraryVC;
  std::shared_ptr<BookListViewController> favoritesVC;

  std::optional<Tab> shownTab() const { return shownTab_; }
  // The page now in the page area.
  std::shared_ptr<NSViewController> currentPage() const { return currentPage_.lock(); }
  std::optional<bool> declarativeSearch() const { return declarativeSearch_; }
  // The overlay's two lines while it shows.
  const std::optional<std::pair<std::string, std::string>>& updatingOverlay() const { return updatingOverlay_; }

private:
  // Where the pages go, inside the root view.
  std::shared_ptr<NSView> pageArea_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::string brand_;
  bool showAccountEnabled_ = false;
  std::optional<bool> declarativeSearch_;
  std::optional<Tab> shownTab_;
  std::weak_ptr<NSViewController> currentPage_;
  std::optional<std::pair<std::string, std::string>> updatingOverlay_;
};
