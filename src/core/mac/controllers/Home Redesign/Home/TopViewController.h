#pragma once

#include "core/mac/ui/views/DragAndDropViewProtocol.h"
#include "core/shared/viewmodels/library_v2/Tab.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AppKitSidebarViewController;
class BasicBox;
class BasicView;
class BookListViewController;
class BookOptionsMenuCoordinator;
class DragAndDropView;
class HomeViewController;
class LibraryCoordinator;
class LibrarySearchCoordinator;
class LibraryViewModel_V2;
class NSLayoutConstraint;
class NSStoryboard;
class NSTextField;
class ProgressIndicatorViewController;
class URL;
class UserState;
class WindowController;

// The library window's content: the sidebar, a one-point divider and the page area,
// which shows home, Explore, search, My Library or Favorites in AppKit or declarative
// form, and over them the "Updating Library" overlay. Files dropped on it are opened
// through the window manager. Pages and hosts are made on first use and kept; showing
// a page only exchanges which one is the page area's child. Main thread only.
class TopViewController : public NSViewController, public DragAndDropViewProtocol {
public:
  static constexpr CGFloat sidebarWidth = 220;
  static constexpr CGFloat overlayAlpha = 0.9;

  explicit TopViewController(const NSCoder& coder);
  ~TopViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  // Once, after the view is loaded: installs the sidebar and configures the search; it
  // places no page. Everything but the texts and flags is held weakly.
  void populate(const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                const std::shared_ptr<WindowController>& windowController, const std::string& appBrand,
                const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                const std::shared_ptr<UserState>& userState, bool preferDeclarativeUI,
                const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                bool showAccountEnabled);
  // Switches technology: the sidebar again, then the home page, selected.
  virtual void setUpSearch(bool preferDeclarativeUI);
  // A title shows the overlay with it; none hides it.
  virtual void showUpdatingOverlay(const std::optional<std::string>& title, const std::optional<std::string>& subtitle);
  virtual void installSidebar();
  virtual void showExplore();
  virtual void showMyLibrary();
  virtual void showFavorites();
  virtual void selectTab(Tab tab);
  // Selects the search page; a text that is not empty is searched in titles.
  virtual void showLibrarySearch(const std::string& text);
  void showHome();
  void processURLs(const std::vector<URL>& urls) final;

  std::shared_ptr<DragAndDropView> theView() const { return theView_; }
  std::shared_ptr<BasicView> sideView() const { return sideView_.get(); }
  std::shared_ptr<BasicView> mainView() const { return mainView_.get(); }
  std::shared_ptr<BasicBox> dividerLine() const { return dividerLine_.get(); }
  std::shared_ptr<BasicView> overlayView() const { return overlayView_.get(); }
  std::shared_ptr<NSTextField> overlayTopLabel() const { return overlayTopLabel_.get(); }
  std::shared_ptr<NSTextField> overlayBottomLabel() const { return overlayBottomLabel_.get(); }
  std::shared_ptr<BasicView> progressView() const { return progressView_.get(); }
  // The overlay's two lines while it shows; none while it is hidden.
  std::optional<std::pair<std::string, std::string>> updatingOverlay() const;

  const std::shared_ptr<LibrarySearchCoordinator> librarySearchCoordinator;
  std::shared_ptr<NSViewController> sidebarViewHost;
  std::shared_ptr<NSViewController> homeViewHost;
  std::shared_ptr<NSViewController> myLibraryViewHost;
  std::shared_ptr<NSViewController> favoritesViewHost;
  std::shared_ptr<NSViewController> currentSubViewController;
  bool preferDeclarativeUI = false;
  bool showAccountEnabled = false;
  std::string appBrand = "Libravo";
  std::shared_ptr<BookListViewController> libraryVC;
  std::shared_ptr<BookListViewController> favoritesVC;

  ProgressIndicatorViewController& progressIndicatorVC();
  AppKitSidebarViewController& appKitSidebarVC();
  HomeViewController& homeViewController();
  // Made already (without making them).
  bool hasAppKitSidebarVC() const { return appKitSidebarVC_ != nullptr; }
  bool hasHomeViewController() const { return homeViewController_ != nullptr; }

private:
  std::shared_ptr<TopViewController> self();
  NSStoryboard& homeStoryboard();
  NSStoryboard& commonStoryboard();
  void place(const std::shared_ptr<NSViewController>& page);
  std::shared_ptr<NSViewController> makeShelfHost(bool favorites);
  void showShelf(bool favorites);
  // The page area holds the home page of the technology in use.
  bool isShowingHome() const;

  std::shared_ptr<DragAndDropView> theView_;
  weak<BasicView> sideView_;
  weak<BasicView> mainView_;
  weak<BasicBox> dividerLine_;
  weak<BasicView> overlayView_;
  weak<NSTextField> overlayTopLabel_;
  weak<NSTextField> overlayBottomLabel_;
  weak<BasicView> progressView_;
  weak<NSLayoutConstraint> progressViewWidthConstraint_;
  weak<NSLayoutConstraint> progressViewHeightConstraint_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::shared_ptr<ProgressIndicatorViewController> progressIndicatorVC_;
  std::shared_ptr<AppKitSidebarViewController> appKitSidebarVC_;
  std::shared_ptr<HomeViewController> homeViewController_;
};
