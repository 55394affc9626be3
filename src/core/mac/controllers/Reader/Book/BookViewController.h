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
class NSTextField;
class ReaderCoordinator;
class Session;
class UserViewModel;
class WindowController;

// The content of every reader window and tab, and the window manager's handle on the
// reader. An early form: it shows the book's title and whether its reader started,
// and records the requests it gets until the reader's layout is built.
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
  // Navigates the open reader to what a later open request asks for.
  void onOpenBook(const std::shared_ptr<JQLink>& link, const std::optional<JQBookLocation>& location,
                  const std::optional<std::string>& searchQuery, std::optional<TrailingPanelType> panelType);
  // Stops the reader coordinator and lets it go.
  void closeReader();
  // Empty without a book.
  std::string bookID() const;
  void fitPanelsToWindow();

  // Called by the reader coordinator once it has started.
  void readerDidStart();

  struct OpenRequest {
    std::shared_ptr<JQLink> link;
    std::optional<JQBookLocation> location;
    std::optional<std::string> searchQuery;
    std::optional<TrailingPanelType> panelType;
  };
  // The navigation requests so far, in order.
  const std::vector<OpenRequest>& openRequests() const { return openRequests_; }
  int panelFits() const { return panelFits_; }

  std::shared_ptr<NSTextField> titleLabel() const;
  std::shared_ptr<NSTextField> stateLabel() const;

private:
  std::weak_ptr<NSTextField> titleLabel_;
  std::weak_ptr<NSTextField> stateLabel_;
  std::vector<OpenRequest> openRequests_;
  int panelFits_ = 0;
};
