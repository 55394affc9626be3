#pragma once

#include "core/mac/controllers/Reader/Book/TrailingPanelType.h"
#include "core/mac/controllers/Reader/Book/BookMenuViewController.h"
#include "platform/lexivane/base/JQBookLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicView;
class BookViewModel;
class JQLink;
class LibraryCoordinator;
class NSLayoutConstraint;
class NSView;
class ReaderCoordinator;
class Session;
class UserViewModel;
class WindowController;

// The content of every reader window and tab, and the window manager's handle on the
// reader. An early form of the window's layout: the split view's host above the
// navigation bar's strip and the study-question nudge strip, with the overlay over all;
// the toolbar comes with the reader window.
class BookViewController : public BookMenuViewController {
public:
  explicit BookViewController(const NSCoder& coder) : BookMenuViewController(coder) {}

  void loadView() override;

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
  // While an overlay covers the reader, the bars carry no accessibility roles.
  void setAccessibilityRolesHidden(bool hidden);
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

  std::shared_ptr<BasicView> theView() const { return theView_.lock(); }
  std::shared_ptr<NSView> viewForSplitview() const { return viewForSplitview_.lock(); }
  std::shared_ptr<BasicView> bottomNavBar() const { return bottomNavBar_.lock(); }
  std::shared_ptr<BasicView> askwynNudgeView() const { return askwynNudgeView_.lock(); }
  std::shared_ptr<BasicView> overlayView() const { return overlayView_.lock(); }

private:
  std::weak_ptr<BasicView> theView_;
  std::weak_ptr<NSView> viewForSplitview_;
  std::weak_ptr<BasicView> bottomNavBar_;
  std::weak_ptr<BasicView> askwynNudgeView_;
  std::weak_ptr<NSLayoutConstraint> askwynNudgeViewHeightConstraint_;
  std::weak_ptr<BasicView> overlayView_;
  std::vector<OpenRequest> openRequests_;
  int panelFits_ = 0;
};
