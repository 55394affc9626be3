#include "core/mac/ui/images/DownloadProgressImageView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace {
// Announcements of progress are spaced at least this far apart.
constexpr double announceInterval = 5.0;
} // namespace

DownloadProgressImageView::DownloadProgressImageView(NSRect frame) : BasicImageView(frame) { setDefaults(); }

DownloadProgressImageView::DownloadProgressImageView(const NSCoder& coder) : BasicImageView(coder) { setDefaults(); }

void DownloadProgressImageView::setDefaults()
{
  fillColor_ = paletteThemeColor6A();
  emptyColor_ = paletteHexFFFFFF();
  toolTipString_ = NSLocalizedString("Downloaded Book");
}

void DownloadProgressImageView::configure(const std::shared_ptr<BookViewModel>& bookViewModel,
                                          const std::shared_ptr<BasicView>& coverBlurFilterView)
{
  assertMainThread("DownloadProgressImageView.configure");
  bookViewModel_ = bookViewModel;
  coverBlurFilterView_ = coverBlurFilterView;
  setBorderColor(paletteClear());
  setBackgroundColor(paletteClear());
  reset();
  setHidden(true);
  toolTipString_ = NSLocalizedString("Downloaded Book");
  setToolTip(toolTipString_);
  setAccessibilityRole("");
  setAccessibilityLabel(toolTipString_);
  if (coverBlurFilterView)
    setDownloadingAppearance();
  subscriptions_.clear();
  observeDownload();
}

void DownloadProgressImageView::setDownloadingAppearance()
{
  auto veil = coverBlurFilterView_.lock();
  if (!veil)
    return;
  veil->setAccessibilityElement(false);
  veil->setAccessibilityRole("");
  veil->setBackgroundColor(paletteHex000000());
  if (auto layer = veil->layer())
    layer->setOpacity(0.7f);
}

void DownloadProgressImageView::observeDownload()
{
  auto book = bookViewModel_.lock();
  if (!book)
    return;
  std::weak_ptr<DownloadProgressImageView> weakSelf =
      std::static_pointer_cast<DownloadProgressImageView>(shared_from_this());
  subscriptions_.push_back(book->downloadState().publisher().sink(
      [weakSelf](const std::optional<DownloadState>& state) {
        auto self = weakSelf.lock();
        if (!self || !state)
          return;
        switch (state->kind) {
        case DownloadState::Kind::bookInCloud:
          self->showInCloud();
          break;
        case DownloadState::Kind::bookOnDevice:
          self->showDownloaded();
          break;
        case DownloadState::Kind::downloading: {
          // Only while the book's model lives. The progress is the delivered one: a
          // published value reaches subscribers before it is stored, so reading the
          // model back here would show the previous progress, and would drop the
          // first progress after the book was in the cloud.
          if (self->bookViewModel_.expired())
            return;
          const float progress = state->progress;
          self->showDownloading();
          self->setProgress(progress);
          self->updateProgressTooltip(progress);
          break;
        }
        }
      }));
}

void DownloadProgressImageView::showInCloud()
{
  reset();
  setHidden(true);
  toolTipString_.clear();
  setToolTip(std::nullopt);
}

void DownloadProgressImageView::showDownloaded()
{
  reset();
  setHidden(false);
  toolTipString_ = NSLocalizedString("Downloaded Book");
  setToolTip(toolTipString_);
  setImage(NSImage::imageNamed("checkmark_circle_fill"));
  setNeedsDisplay(true);
}

void DownloadProgressImageView::showDownloading()
{
  setHidden(false);
  reset();
  if (auto veil = coverBlurFilterView_.lock())
    veil->setHidden(false);
}

void DownloadProgressImageView::setToolTipHidden(bool hidden)
{
  setToolTip(hidden ? std::nullopt : std::optional<std::string>(toolTipString_));
}

void DownloadProgressImageView::setProgress(float progress)
{
  endAngle_ = (1.0 - static_cast<double>(progress)) * 360.0;
  setImage(nullptr);
  setNeedsDisplay(true);
}

void DownloadProgressImageView::reset()
{
  if (auto veil = coverBlurFilterView_.lock())
    veil->setHidden(true);
  endAngle_ = 360;
  setImage(nullptr);
  setNeedsDisplay(true);
}

void DownloadProgressImageView::updateProgressTooltip(float progress)
{
  NumberFormatter formatter;
  formatter.numberStyle = NumberFormatter::Style::percent;
  formatter.locale = Locale::current();
  formatter.maximumFractionDigits = 0;
  const std::string percent = formatter.string(progress).value_or("");
  toolTipString_ = String::format(NSLocalizedString("Downloading, %@"), percent);
  setToolTip(toolTipString_);

  const auto now = MainScheduler::main().nowTicks();
  if (!lastAnnounceTime_ || MainScheduler::seconds(now - *lastAnnounceTime_) >= announceInterval) {
    announce(toolTipString_);
    lastAnnounceTime_ = now;
  }
}

void DownloadProgressImageView::draw(NSRect dirtyRect)
{
  BasicImageView::draw(dirtyRect);
  if (image())
    return;
  const CGFloat w = frame().width();
  const CGFloat h = frame().height();
  const CGFloat side = std::min(w, h);
  const NSPoint c{w / 2, h / 2};
  const auto square = [&c](CGFloat s) { return NSRect{c.x - s / 2, c.y - s / 2, s, s}; };

  auto hairline = NSBezierPath::bezierPathWithOvalInRect(square(side - 1));
  paletteHex000000()->setStroke();
  hairline.setLineWidth(0.5);
  hairline.stroke();

  auto track = NSBezierPath::bezierPathWithOvalInRect(square(side - 4));
  emptyColor_->setStroke();
  track.setLineWidth(2);
  track.stroke();

  emptyColor_->setFill();
  auto context = NSGraphicsContext::current();
  NSRectFillUsingOperation(square(squareDiameter),
                           context ? context->compositingOperation() : NSCompositingOperation::sourceOver);

  fillColor_->setStroke();
  NSBezierPath arc;
  arc.appendArc(c, (side - 4) / 2, 90, endAngle_ + 90, true);
  arc.setLineWidth(2);
  arc.stroke();
}
