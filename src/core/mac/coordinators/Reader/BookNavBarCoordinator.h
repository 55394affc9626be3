#pragma once

#include "core/mac/coordinators/Coordinator.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BasicView;
class BookContainerViewController;
class BookmarksViewModel;
class BookReaderDelegate;
class BookState;
class BookViewModel;
class GoToPageViewController;
class NSStoryboard;
class NSViewController;
class NavBarViewController;
class PopupWindows;
class ReaderCoordinator;
class ReaderViewModel;
class TOCCoordinator;
class TintedImageButton;
class ViewerBookViewController;

// The navigation bar of one reader window: it makes the bar and the go-to-page popup's
// content once each, installs the bar in the window's bottom bar and passes the book
// menu's, the workbook's and the reader's requests on to it. Main thread.
class BookNavBarCoordinator : public Coordinator, public std::enable_shared_from_this<BookNavBarCoordinator> {
public:
  using PageLabels = std::vector<std::pair<std::string, std::optional<JQBookLocation>>>;

  BookNavBarCoordinator(const std::shared_ptr<BookState>& bookState, const std::shared_ptr<ViewerBookViewController>& viewer,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<ReaderViewModel>& readerViewModel,
                        const std::shared_ptr<BookReaderDelegate>& readerDelegate,
                        const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                        const std::shared_ptr<ReaderCoordinator>& readerCoordinator);
  ~BookNavBarCoordinator();

  void start() override {}
  // Populates the bar and pins it to the container view; nothing when the viewer or
  // one of the book's models has gone.
  virtual void installNavBar(const std::shared_ptr<BookContainerViewController>& bookContainer,
                             const std::shared_ptr<TintedImageButton>& workbookButton,
                             const std::shared_ptr<NSViewController>& viewController,
                             const std::shared_ptr<BasicView>& bottomBar,
                             const std::shared_ptr<TOCCoordinator>& tocCoordinator);
  // Made on first use, its view loaded.
  const std::shared_ptr<NavBarViewController>& navBarVC();
  const std::shared_ptr<GoToPageViewController>& goToPageVC();
  // Opens "Go to Page..." again with the text typed the last time.
  virtual void showGoToPage();
  bool isAtBookStart();

  // Requests passed on to the bar.
  void goToPageLabel(const std::string& text);
  void createBookmark();
  void goToBookStart();
  std::optional<std::string> unbookmarkedCurrentPageLabel();
  void updatePageLabels(const PageLabels& pageLabels);

  const std::shared_ptr<PopupWindows>& currentPopup() const { return currentPopup_; }

private:
  std::weak_ptr<BookState> bookState_;
  std::weak_ptr<ViewerBookViewController> viewer_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<ReaderViewModel> readerViewModel_;
  std::weak_ptr<BookReaderDelegate> readerDelegate_;
  std::weak_ptr<BookmarksViewModel> bookmarksViewModel_;
  std::weak_ptr<ReaderCoordinator> readerCoordinator_;
  std::shared_ptr<PopupWindows> currentPopup_;
  std::shared_ptr<NSStoryboard> navbarStoryboard_;
  std::shared_ptr<NSStoryboard> bookStoryboard_;
  std::shared_ptr<NavBarViewController> navBarVC_;
  std::shared_ptr<GoToPageViewController> goToPageVC_;
};
