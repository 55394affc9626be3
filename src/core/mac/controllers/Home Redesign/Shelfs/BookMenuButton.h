#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class MouseCircleButton;

// The three-dot "More Options" button of a declarative library card: a round icon
// button centred in 32 × 32 points whose click (or Return and Space under keyboard
// access) flips whether the book's options are showing. The options popover itself
// is not drawn yet; the button keeps the flag and counts its presses for it.
class BookMenuButton : public NSView {
public:
  static constexpr CGFloat side = 32;

  BookMenuButton(std::shared_ptr<BookViewModel> viewModel, std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                 bool showingPopover, const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  void didMake() override;

  // The button's action.
  void togglePopover();

  bool showingPopover() const { return showingPopover_; }
  int presses() const { return presses_; }
  const std::shared_ptr<BookViewModel>& viewModel() const { return viewModel_; }
  const std::shared_ptr<LibraryViewModel_V2>& libraryViewModel() const { return libraryViewModel_; }
  std::shared_ptr<LibraryCoordinator> libraryCoordinator() const { return libraryCoordinator_.lock(); }
  const std::shared_ptr<MouseCircleButton>& circle() const { return circle_; }

private:
  std::shared_ptr<BookViewModel> viewModel_;
  std::shared_ptr<LibraryViewModel_V2> libraryViewModel_;
  bool showingPopover_;
  // The coordinator owns the pages that hold the cards.
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  int presses_ = 0;
  std::shared_ptr<MouseCircleButton> circle_;
};
