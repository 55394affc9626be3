#pragma once

#include "core/shared/viewmodels/DownloadState.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/reactive/AnyCancellable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class MenuItemButton;

// The book options of a declarative library card, shown in the popover of its three-dot
// button: download, cancel or open; details; favourites; update check; accessibility
// claims; removal. Every row closes the popover first, through `dismiss`, then acts. The
// rows are drawn again whenever the book publishes a change. Main thread only.
class BookOptionsMenuView : public BasicView {
public:
  static constexpr CGFloat gap = 6;
  static constexpr CGFloat verticalInset = 12;
  static constexpr CGFloat horizontalInset = 6;
  static constexpr CGFloat width = 220;

  BookOptionsMenuView(std::shared_ptr<BookViewModel> viewModel, std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                      const std::shared_ptr<LibraryCoordinator>& libraryCoordinator, std::function<void()> dismiss);
  void didMake() override;
  bool isFlipped() const override { return true; }

  // "Download Book", "Cancel Download" or "Open book".
  std::string primaryActionTitle() const;
  // A finished download counts as on the device.
  std::optional<DownloadState> effectiveDownloadState() const;
  // The rows' titles, top to bottom, as drawn now.
  std::vector<std::string> rowTitles() const;
  const std::vector<std::shared_ptr<MenuItemButton>>& rows() const { return rows_; }

private:
  void redraw();
  // Closes the popover, then runs the command.
  void dismissAndPerform(const std::function<void(BookViewModel&)>& operation);
  void dismissThenLibrary(const std::function<void(LibraryCoordinator&, const std::shared_ptr<BookViewModel>&)>& call);

  std::shared_ptr<BookViewModel> viewModel_;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  std::function<void()> dismiss_;
  std::vector<std::shared_ptr<MenuItemButton>> rows_;
  std::vector<AnyCancellable> subscriptions_;
};
