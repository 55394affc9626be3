#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "core/shared/viewmodels/DownloadState.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class NSStoryboard;
class NSView;
class NoScrollStackViewController;
class PopupWindows;
enum class ResourceKind;

// The options menu of a book card in the AppKit library: a title-less popup window
// beside the card's three-dot button listing what applies to the book (download, cancel
// or open; details; favourites; update check; accessibility claims; removal). The rows
// follow the book's download state while the menu is open. One per library window; a
// row closes the menu before it acts. Main thread only.
class BookOptionsMenuCoordinator : public Coordinator,
                                   public PopupsWillCloseProtocol,
                                   public std::enable_shared_from_this<BookOptionsMenuCoordinator> {
public:
  static constexpr double favoritesRefreshDelay = 5.0;
  static constexpr NSPoint windowlessAnchor{500, 500};

  BookOptionsMenuCoordinator();
  ~BookOptionsMenuCoordinator() override;

  // Both held weakly.
  void configure(const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel,
                 const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  // Refreshes the book's favourite state, then shows its menu at the source view with
  // the first row focused; the delegate hears when the menu is about to close. Returns
  // at once.
  virtual void showMenu(const std::shared_ptr<BookViewModel>& book, const std::shared_ptr<NSView>& sourceView,
                        const std::weak_ptr<PopupsWillCloseProtocol>& willCloseDelegate);
  // Builds, places and shows the menu now; nothing without a book.
  virtual void presentMenu(const std::shared_ptr<NSView>& sourceView,
                           const std::weak_ptr<PopupsWillCloseProtocol>& willCloseDelegate,
                           const std::shared_ptr<BookViewModel>& bookViewModel);
  // The rows for the book of the menu; the rows on screen stay when the first row's
  // title has not changed.
  virtual void buildMenuItems(const std::vector<ResourceKind>& resourceKinds,
                              const std::optional<DownloadState>& downloadState,
                              const std::shared_ptr<NSView>& sourceView);
  virtual void showBookDetails(const std::shared_ptr<NSView>& sourceView);
  virtual void showAccessibilityClaims(const std::shared_ptr<NSView>& sourceView);
  virtual void closeMenu();
  // Puts the keyboard on the first row, on the next turn.
  virtual void focusFirstItem();
  void popupWillClose() override;

  // The menu of the latest showing, if any (it may have closed).
  virtual std::shared_ptr<PopupWindows> currentPopup() const { return currentPopup_; }
  NoScrollStackViewController& stackViewController();
  // The rows' titles, top to bottom.
  std::vector<std::string> rowTitles() const;
  const std::optional<std::string>& lastTitle() const { return lastTitle_; }
  std::shared_ptr<BookViewModel> bookViewModel() const { return bookViewModel_.lock(); }

private:
  NSStoryboard& commonStoryboard();
  // Width and height of the list as it fits now.
  NSSize fittingListSize() const;
  void resizeMenu(NSSize size);

  std::weak_ptr<PopupsWillCloseProtocol> willCloseDelegate_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::weak_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::vector<AnyCancellable> subscriptions_;
  std::optional<std::string> lastTitle_;
  std::shared_ptr<NoScrollStackViewController> stackViewController_;
};
