#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/Book/BookMenuViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicBox;
class BasicSplitView;
class BasicView;
class BookViewModel;
class JQLink;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSView;
class ReaderCoordinator;
class Session;
class TintedImageButton;
class UserViewModel;
class WindowController;

// The content of every reader window and tab, and the window manager's handle on the
// reader: the tool boxes above and below the split view's host, the navigation bar's
// host, the study-question nudge strip and the overlay over all. It owns the window's
// reader coordinator from populate(...) to closeReader().
class BookViewController : public BookMenuViewController {
public:
  explicit BookViewController(const NSCoder& coder) : BookMenuViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear() override;
  void viewDidAppear() override;

  std::shared_ptr<BookViewModel> bookViewModel;
  std::shared_ptr<ReaderCoordinator> readerCoordinator;

  // Fills the reader window. A book not on the device is refused and its windows
  // closed; otherwise the reader coordinator is made and started on a later turn, or
  // 2.0 s later when delayedOpen.
  void populate(const std::shared_ptr<UserViewModel>& userViewModel, const std::shared_ptr<Session>& session,
                const std::shared_ptr<WindowController>& windowController,
                const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                const std::shared_ptr<BookViewModel>& bookViewModel, const std::string& brand,
                const std::string& appTitleAndVersion, bool onboardingEnabled, bool showAccountEnabled,
                bool flashcardsEnabled, const std::shared_ptr<JQLink>& link,
                const std::optional<JQBookLocation>& location, const std::optional<std::string>& searchQuery,
                std::optional<TrailingPanelType> panelType, bool delayedOpen);
  // While an overlay covers the reader, the tool boxes carry no accessibility roles.
  void setAccessibilityRolesHidden(bool hidden);
  // From now on the nudge strip lies over the page and the margin only: beside a panel
  // of the split view, which reaches the reader's foot, it ends at the page's edge.
  void keepNudgeBeside(const std::shared_ptr<BasicSplitView>& split);
  // Navigates the open reader to what a later open request asks for.
  void onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                  const std::optional<std::string>& searchQuery, std::optional<TrailingPanelType> panelType);
  // Stops the reader coordinator and lets it go.
  void closeReader();
  // Empty without a book.
  std::string bookID() const;
  void fitPanelsToWindow();

  struct OpenRequest {
    std::shared_ptr<JQLink> link;
    std::optional<JQBookLocation> location;
    std::optional<std::string> searchQuery;
    std::optional<TrailingPanelType> panelType;
  };
  // The navigation requests so far, in order.
  const std::vector<OpenRequest>& openRequests() const { return openRequests_; }
  int panelFits() const { return panelFits_; }

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicBox> topBox() const { return topBox_.get(); }
  std::shared_ptr<BasicBox> bottomBox() const { return bottomBox_.get(); }
  std::shared_ptr<NSView> viewForSplitview() const { return viewForSplitview_.get(); }
  std::shared_ptr<BasicView> bottomNavBar() const { return bottomNavBar_.get(); }
  std::shared_ptr<BasicView> askwynNudgeView() const { return askwynNudgeView_.get(); }
  std::shared_ptr<NSLayoutConstraint> askwynNudgeViewHeightConstraint() const
  {
    return askwynNudgeViewHeightConstraint_.get();
  }
  std::shared_ptr<BasicView> overlayView() const { return overlayView_.get(); }
  std::shared_ptr<TintedImageButton> toggleTOCButton() const { return toggleTOCButton_.get(); }
  std::shared_ptr<TintedImageButton> searchButton() const { return searchButton_.get(); }
  std::shared_ptr<TintedImageButton> readerPreferencesButton() const { return readerPreferencesButton_.get(); }
  std::shared_ptr<TintedImageButton> workbookButton() const { return workbookButton_.get(); }
  std::shared_ptr<TintedImageButton> askwynButton() const { return askwynButton_.get(); }
  std::shared_ptr<TintedImageButton> menuButton() const { return menuButton_.get(); }
  std::shared_ptr<NSLayoutConstraint> menuButtonHorizontalConstraint() const
  {
    return menuButtonHorizontalConstraint_.get();
  }

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicView> overlayView_;
  weak<BasicBox> topBox_;
  weak<BasicView> topBoxView_;
  weak<NSLayoutConstraint> topBoxHeightConstraint_;
  weak<BasicBox> bottomBox_;
  weak<BasicView> bottomBoxView_;
  weak<NSView> viewForSplitview_;
  weak<BasicView> bottomNavBar_;
  weak<NSLayoutConstraint> bottomNavBarHeightConstraint_;
  weak<TintedImageButton> toggleTOCButton_;
  weak<BasicView> askwynNudgeView_;
  weak<NSLayoutConstraint> askwynNudgeViewHeightConstraint_;
  weak<TintedImageButton> searchButton_;
  weak<TintedImageButton> readerPreferencesButton_;
  weak<TintedImageButton> workbookButton_;
  weak<TintedImageButton> askwynButton_;
  weak<NSLayoutConstraint> menuButtonHorizontalConstraint_;
  weak<TintedImageButton> menuButton_;
  std::vector<OpenRequest> openRequests_;
  int panelFits_ = 0;
  // The nudge strip's sides: at the reader's edges, or at the page's beside a panel.
  std::shared_ptr<NSLayoutConstraint> nudgeLeft_;
  std::shared_ptr<NSLayoutConstraint> nudgeRight_;
  std::shared_ptr<NSLayoutConstraint> nudgeBesideLeft_;
  std::shared_ptr<NSLayoutConstraint> nudgeBesideRight_;
  AnyCancellable nudgeSides_;
};
