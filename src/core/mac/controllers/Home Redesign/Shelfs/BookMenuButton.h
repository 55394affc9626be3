#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class BookOptionsMenuView;
class BookViewModel;
class LibraryCoordinator;
class LibraryViewModel_V2;
class MouseCircleButton;
class NSPopover;
class NSPopoverDelegate;

// The three-dot "More Options" button of a declarative library card: a round icon
// button centred in 32 × 32 points whose click (or Return and Space under keyboard
// access) opens, and a second click closes, a popover with the card's book options.
// A row of the menu, or a click outside the popover, closes it too.
class BookMenuButton : public NSView {
public:
  static constexpr CGFloat side = 32;

  BookMenuButton(std::shared_ptr<BookViewModel> viewModel, std::shared_ptr<LibraryViewModel_V2> libraryViewModel,
                 bool showingPopover, const std::shared_ptr<LibraryCoordinator>& libraryCoordinator);
  void didMake() override;

  // The button's action.
  void togglePopover();
  // The popover's content: the menu of this card's book, which closes the popover.
  std::shared_ptr<BookOptionsMenuView> menuView();
  const std::shared_ptr<NSPopover>& popover() const { return popover_; }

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
  std::shared_ptr<NSPopover> popover_;
  std::shared_ptr<NSPopoverDelegate> popoverDelegate_;
  bool closedByThisClick_ = false;
  void setShowingPopover(bool showing);
};
