#include "core/mac/controllers/Home Redesign/Shelfs/BookMenuButton.h"

#include "core/mac/ui/declarative/MouseCircleButton.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"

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

void BookMenuButton::togglePopover()
{
  ++presses_;
  showingPopover_ = !showingPopover_;
}
