#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookContentSearchResultsViewModel;
class BookOptionsMenuCoordinator;
class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class LibraryWebViewController;
class MainViewController;
class NSStoryboard;
class NSView;
class NSViewController;
class PanelHolderViewController;
class SearchPanelViewController;
class TopViewController;
class UserState;
class ViewPanelViewController;
class WindowController;
enum class LibraryWebViewType;

// Puts the library's screens into the main window: the top controller as the window's
// content, the information and search panels sliding in from the right over it, and the
// web pages the top controller shows. Made, started and told of every change by the
// library coordinator. Main thread only.
class ContainerCoordinator : public Coordinator, public std::enable_shared_from_this<ContainerCoordinator> {
public:
  // How far right of the top controller a panel starts, and how long it slides in.
  static constexpr double panelSlideDistance = 420;
  static constexpr double panelSlideDuration = 0.5;

  ContainerCoordinator(const std::shared_ptr<MainViewController>& mainViewController,
                       const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                       const std::shared_ptr<WindowController>& windowController,
                       const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel, bool shopNowEnabled,
                       bool flashcardsEnabled, std::string urlScheme, std::string appName, std::string appBrand,
                       const std::shared_ptr<UserState>& userState, bool askwynEnabled,
                       const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                       std::string faqURL, bool showAccountEnabled);
  ~ContainerCoordinator() override;

  void start() override;

  bool useDeclarativeLibrary = false;

  virtual NSStoryboard& libraryStoryboard();
  virtual NSStoryboard& librarySearchStoryboard();
  virtual NSStoryboard& homeStoryboard();
  virtual NSStoryboard& viewPanelStoryboard();
  // Drops every view controller it holds.
  virtual void updatePanels();
  // Makes the top controller, or reuses it, and embeds it on the next main-queue turn.
  virtual void placeLibraryInMainVC();
  // The top controller follows the library model's selected page.
  virtual void bindSelectedTab();
  // The Explore page, placed into the parent; none without the library model.
  virtual std::shared_ptr<NSViewController>
  placeExploreController(const std::shared_ptr<NSViewController>& parentViewController,
                         const std::shared_ptr<NSView>& parentView,
                         const std::shared_ptr<NSViewController>& currentSubViewController);
  // The Classes page, placed as the Explore page is.
  virtual std::shared_ptr<NSViewController>
  placeClassesController(const std::shared_ptr<NSViewController>& parentViewController,
                         const std::shared_ptr<NSView>& parentView,
                         const std::shared_ptr<NSViewController>& currentSubViewController);
  // Slides the panel in over the top controller, then runs the completion.
  virtual void showInfoPanel(const std::shared_ptr<NSViewController>& panel, std::function<void()> completion);
  virtual void setDragAndDropEnabled(bool enabled);
  virtual void resetViewPanel();
  virtual std::shared_ptr<NSView> topView();
  virtual void showUpdatingLibrary();
  virtual void selectLibraryTab();
  // The next placement makes new web pages.
  virtual void updatePanelHolder();
  virtual void placeLibrary(bool askwynEnabled, bool shopNowEnabled);
  virtual void showSearchPanel(const std::shared_ptr<BookViewModel>& book,
                               const std::shared_ptr<BookContentSearchResultsViewModel>& contentResults,
                               const std::string& query);
  virtual void refreshFavorites();
  virtual void updateFavorites(const std::optional<IndexPath>& indexPath);
  void showViewPanel(const std::shared_ptr<BookViewModel>& book, bool showAccessibilityTab);
  // For the book already shown only switches the panel's tab.
  void openViewPanelBook(const std::shared_ptr<BookViewModel>& book, bool showAccessibilityTab);

  std::shared_ptr<ViewPanelViewController> viewPanelViewController;
  std::shared_ptr<SearchPanelViewController> searchPanelViewController;
  std::shared_ptr<TopViewController> topViewController;
  std::shared_ptr<PanelHolderViewController> panelHolderViewController;
  std::vector<AnyCancellable> subscriptions;
  std::shared_ptr<LibraryWebViewController> exploreViewController;
  std::shared_ptr<LibraryWebViewController> classesViewController;

  bool shopNowEnabled;
  const bool flashcardsEnabled;
  const std::string urlScheme;
  const std::string appName;
  const std::string appBrand;
  bool askwynEnabled;
  const std::string faqURL;
  const bool showAccountEnabled;

  // The book the information panel shows.
  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<NSViewController> infoPanelViewController;
  std::shared_ptr<NSView> infoPanelView;
  std::weak_ptr<NSViewController> currentViewController;

private:
  std::shared_ptr<NSViewController> placeWebPage(LibraryWebViewType type,
                                                 std::shared_ptr<LibraryWebViewController>& page,
                                                 const std::shared_ptr<NSViewController>& parentViewController,
                                                 const std::shared_ptr<NSView>& parentView,
                                                 const std::shared_ptr<NSViewController>& currentSubViewController);
  void closeLibraryInfoPanel(bool clearBook, bool focusOpener);

  std::weak_ptr<MainViewController> mainViewController_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::weak_ptr<WindowController> windowController_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<UserState> userState_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::shared_ptr<NSStoryboard> libraryStoryboard_;
  std::shared_ptr<NSStoryboard> librarySearchStoryboard_;
  std::shared_ptr<NSStoryboard> homeStoryboard_;
  std::shared_ptr<NSStoryboard> viewPanelStoryboard_;
};
