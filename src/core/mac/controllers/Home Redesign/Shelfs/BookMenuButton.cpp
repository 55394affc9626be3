#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"

#include "core/mac/controllers/Library/BookOptionsMenuView.h"
#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "platform/appkit/views/NSPopover.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

#include <functional>
#include <utility>

BookMenuButton::BookMenuButton(std::shared_ptr<BookViewModel> viewModel,
                               std::shared_ptr<LibraryViewModel_V2> libraryViewModel, bool showingPopover,
                               const std::shared_ptr<LibraryCoordinator>& libraryCoordinator)
    : NSView(NSRect{0, 0, side, side}), viewModel_(std::move(viewModel)),
      libraryViewModel_(std::move(libraryViewModel)), showingPopover_(showingPopover),
      libraryCoordinator_(libraryCoordinator)
{
}

void BookMenuButton::didMake()
{
  NSView::didMake();
  std::weak_ptr<BookMenuButton> weakSelf = std::static_pointer_cast<BookMenuButton>(shared_from_this());
  circle_ = make<MouseCircleButton>(
      false, NSLocalizedString("More Options"),
      [weakSelf] {
        if (const auto self = weakSelf.lock())
          self->togglePopover();
      },
      NSImage::imageNamed("3-dot_menu"), [] {});
  const CGFloat inset = (side - MouseCircleButton::side) / 2;
  circle_->setFrameOrigin({inset, inset});
  addSubview(circle_);
}

namespace {

// Whatever closed the popover (a row, a click outside, Escape), the flag follows.
class ClosedPopover : public NSPopoverDelegate {
public:
  explicit ClosedPopover(std::function<void()> closed) : closed_(std::move(closed)) {}
  void popoverWillClose(const Notification&) override { closed_(); }

private:
  std::function<void()> closed_;
};

} // namespace

void BookMenuButton::togglePopover()
{
  ++presses_;
  // The click on the button that closed the open popover as a click outside it has done
  // its work already.
  if (closedByThisClick_) {
    closedByThisClick_ = false;
    return;
  }
  setShowingPopover(!showingPopover_);
}

std::shared_ptr<BookOptionsMenuView> BookMenuButton::menuView()
{
  std::weak_ptr<BookMenuButton> weakSelf = std::static_pointer_cast<BookMenuButton>(shared_from_this());
  return make<BookOptionsMenuView>(viewModel_, libraryViewModel_, libraryCoordinator_.lock(), [weakSelf] {
    if (const auto self = weakSelf.lock())
      self->setShowingPopover(false);
  });
}

void BookMenuButton::setShowingPopover(bool showing)
{
  if (showing == showingPopover_ && (showing == (popover_ && popover_->isShown())))
    return;
  showingPopover_ = showing;
  if (!showing) {
    if (const auto popover = std::exchange(popover_, nullptr); popover && popover->isShown())
      popover->close();
    return;
  }
  const auto menu = menuView();
  auto content = std::make_shared<NSViewController>();
  content->setView(menu);
  popover_ = std::make_shared<NSPopover>();
  popover_->setBehavior(NSPopover::Behavior::transient);
  popover_->setContentViewController(content);
  popover_->setContentSize(menu->frame().size);
  std::weak_ptr<BookMenuButton> weakSelf = std::static_pointer_cast<BookMenuButton>(shared_from_this());
  popoverDelegate_ = std::make_shared<ClosedPopover>([weakSelf] {
    const auto self = weakSelf.lock();
    if (!self || !self->showingPopover_)
      return;
    self->showingPopover_ = false;
    self->popover_.reset();
    // A mouse-down on the button itself closes the popover before the button acts.
    self->closedByThisClick_ = true;
    DispatchQueue::main().async([weakSelf] {
      if (const auto button = weakSelf.lock())
        button->closedByThisClick_ = false;
    });
  });
  popover_->setDelegate(popoverDelegate_);
  // The system's own placement: below the button, or above where the screen has no room.
  popover_->show(bounds(), std::static_pointer_cast<NSView>(shared_from_this()), NSRectEdge::minY);
}
