#include "core/mac/controllers/Home Redesign/Shelfs/BookCoverView.h"

#include "core/mac/controllers/Library/Downloads/BookDownloadIndicatorView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/HostingContext.h"
#include "platform/appkit/app/PlainButton.h"
#include "platform/appkit/app/ScaledToFillImageView.h"
#include "platform/appkit/app/ShapeView.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TaskHandle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// What one evaluation of the cover shows.
struct CoverLook {
  NSSize card;
  CGFloat icon = 0;
  std::optional<DownloadState> state;
};

// The cover box: the button with the picture, and the badge layer above it.
class CoverBox : public NSView {
public:
  CoverBox(NSRect frame, std::shared_ptr<BookViewModel> book) : NSView(frame), book_(std::move(book)) {}

  void didMake() override
  {
    NSView::didMake();
    std::weak_ptr<BookViewModel> weakBook = book_;
    button = make<PlainButton>(bounds(), [weakBook] {
      if (const auto book = weakBook.lock())
        book->openOrDownload();
    });
    picture = make<ScaledToFillImageView>(button->bounds());
    picture->setCornerRadius(BookCoverView::cornerRadius);
    picture->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
    button->addSubview(picture);
    addSubview(button);
  }

  void viewDidMoveToWindow() override
  {
    NSView::viewDidMoveToWindow();
    // It comes on screen; the book stays active from then on.
    if (window())
      book_->setActive(true);
  }

  NSSize intrinsicContentSize() const override { return look_.card; }

  // A host may give the box another size: the button fills it, the badge keeps to its
  // corner.
  void setFrame(NSRect frame) override
  {
    NSView::setFrame(frame);
    arrange();
  }

  void apply(const CoverLook& look)
  {
    look_ = look;
    setFrameSize(look.card);
    invalidateIntrinsicContentSize();
    showCover();
    button->setAccessibilityLabel(String::format(
        NSLocalizedString(book_->isBookOnDevice() ? "Book card for downloaded book: %@" : "Book card for %@"),
        book_->titleNoEdition()));
    applyBadge(look);
    arrange();
  }

  std::shared_ptr<PlainButton> button;
  std::shared_ptr<ScaledToFillImageView> picture;
  std::shared_ptr<BookDownloadIndicatorView> ring;
  std::shared_ptr<ShapeView> disc;
  std::shared_ptr<NSImageView> checkMark;

private:
  // Decodes only a cover that differs from the one shown: a download's progress
  // evaluates the view many times a second.
  void showCover()
  {
    const auto& cover = book_->coverItem().value();
    if (picture->image() && (cover ? shownCover_ && *shownCover_ == cover->pngData : !shownCover_))
      return;
    shownCover_ = cover ? std::optional(cover->pngData) : std::nullopt;
    const auto decoded = cover ? NSImage::initWithData(cover->pngData) : nullptr;
    picture->setImage(decoded ? decoded : NSImage::imageNamed("default-cover"));
  }

  // The badge sits in the top trailing corner, its own paddings in from both edges.
  NSRect corner(CGFloat side, CGFloat inset) const
  {
    return {bounds().maxX() - inset - side, isFlipped() ? inset : bounds().maxY() - inset - side, side, side};
  }

  void arrange()
  {
    if (!button)
      return;
    button->setFrame(bounds());
    const CGFloat inset = BookCoverView::badgeInset;
    if (ring)
      ring->setFrame(corner(look_.icon, inset));
    if (disc) {
      const CGFloat padding = BookCoverView::discPadding + inset;
      disc->setFrame(corner(look_.icon + 2, padding - 1));
      checkMark->setFrame(corner(look_.icon, padding));
    }
  }

  void applyBadge(const CoverLook& look)
  {
    // No state shows no badge, as in the cloud.
    const auto kind = look.state ? look.state->kind : DownloadState::Kind::bookInCloud;
    if (kind != DownloadState::Kind::downloading && ring) {
      ring->removeFromSuperview();
      ring.reset();
    }
    if (kind != DownloadState::Kind::bookOnDevice && disc) {
      disc->removeFromSuperview();
      checkMark->removeFromSuperview();
      disc.reset();
      checkMark.reset();
    }
    if (kind == DownloadState::Kind::downloading) {
      if (!ring) {
        ring = make<BookDownloadIndicatorView>(look.state->progress);
        addSubview(ring);
      } else {
        ring->setProgress(look.state->progress);
      }
    } else if (kind == DownloadState::Kind::bookOnDevice) {
      if (!disc) {
        disc = make<ShapeView>(NSRect{}, ShapeView::Kind::roundedRectangle);
        disc->setFillColor(NSColor::white());
        checkMark = make<NSImageView>(NSRect{});
        checkMark->setImageScaling(NSImageScaling::scaleProportionallyUpOrDown);
        checkMark->setImage(NSImage::imageNamed("checkmark.circle.fill"));
        checkMark->setContentTintColor(NSColor::labelColor());
        // The mark stands on its white disc in either look: it keeps the light look's
        // text colour, which the dark look would turn white on white.
        checkMark->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
        checkMark->setAccessibilityLabel(NSLocalizedString("Downloaded Book"));
        Declarative::accessibilityHidden(*checkMark);
        Declarative::accessibilityHidden(*disc);
        addSubview(disc);
        addSubview(checkMark);
      }
      disc->setCornerRadius((look.icon + 4) / 2);
    }
  }

  std::shared_ptr<BookViewModel> book_;
  CoverLook look_;
  std::optional<std::vector<std::uint8_t>> shownCover_;
};

} // namespace

BookCoverView::BookCoverView(std::shared_ptr<BookViewModel> viewModel, CGFloat cardWidth, CGFloat cardHeight,
                             CGFloat iconSize)
    : viewModel_(std::move(viewModel)), cardWidth_(cardWidth), cardHeight_(cardHeight), iconSize_(iconSize)
{
}

std::shared_ptr<NSView> BookCoverView::makeView(HostingContext& context)
{
  context.observe(*viewModel_);
  const auto& environment = context.environment();
  auto box = make<CoverBox>(NSRect{0, 0, cardWidth_.value(environment), cardHeight_.value(environment)},
                            viewModel_);
  updateView(*box, context);
  // Once per view: the book keeps the cover it loaded and shares a load in progress.
  if (!viewModel_->coverItem().value())
    loadCover();
  return box;
}

bool BookCoverView::updateView(NSView& view, HostingContext& context)
{
  const auto& environment = context.environment();
  static_cast<CoverBox&>(view).apply({{cardWidth_.value(environment), cardHeight_.value(environment)},
                                      iconSize_.value(environment),
                                      viewModel_->downloadState().value()});
  return true;
}

// The result is dropped: the book publishes the cover it loaded, which evaluates the
// view again.
void BookCoverView::loadCover() const
{
  spawn(
      [](std::shared_ptr<BookViewModel> book) -> Task<> {
        auto load = book->loadCoverItem();
        co_await load;
      },
      viewModel_);
}
