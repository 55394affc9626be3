#include "core/mac/ui/buttons/SearchResultsFigureButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

namespace {

constexpr unsigned figureTitleOptions =
    NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics | NSStringDrawingTruncatesLastVisibleLine;

bool hasText(const std::optional<NSAttributedString>& text) { return text && !text->string().empty(); }

} // namespace

SearchResultsFigureButton::SearchResultsFigureButton(NSRect frame) : BasicButton(frame) {}

SearchResultsFigureButton::SearchResultsFigureButton(const NSCoder& coder) : BasicButton(coder) {}

void SearchResultsFigureButton::setResult(std::shared_ptr<NSImage> figureImage,
                                          std::optional<NSAttributedString> figureTitle,
                                          std::optional<NSAttributedString> caption,
                                          std::optional<NSAttributedString> pageLabel, CGFloat maxLinesForCaption)
{
  assertMainThread("SearchResultsFigureButton.setResult");
  figureTitle_ = std::move(figureTitle);
  caption_ = std::move(caption);
  pageLabel_ = std::move(pageLabel);
  maxLinesForCaption_ = maxLinesForCaption;
  setFigureImage(std::move(figureImage));
  setNeedsDisplay(true);
}

void SearchResultsFigureButton::setFigureImage(std::shared_ptr<NSImage> image)
{
  assertMainThread("SearchResultsFigureButton.setFigureImage");
  figureImage_ = std::move(image);
  if (figureImage_) {
    const NSSize size = figureImage_->size();
    if (size.width > 0 && size.height > 0) {
      // Fitted into the 70 x 65 box by its longer side; a square by its height.
      const CGFloat scale = size.width > size.height ? 70 / size.width : 65 / size.height;
      const CGFloat w = size.width * scale, h = size.height * scale;
      scaledImageFrame_ = NSRect{(70 - w) / 2, (65 - h) / 2 + imageVerticalOffset, w, h};
    }
  }
  setNeedsDisplay(true);
}

std::pair<CGFloat, CGFloat> SearchResultsFigureButton::layoutText() const
{
  const CGFloat x = imageFrame.maxX() + titleLeadingOffset;
  const CGFloat width = frame().width() - x;
  CGFloat y = verticalOffset;
  const bool titled = hasText(figureTitle_);
  if (titled)
    y += height(*figureTitle_, width, 0);
  if (hasText(caption_)) {
    if (titled)
      y += spaceAboveCaption;
    y += height(*caption_, width, maxLinesForCaption_);
  }
  return {std::max(imageFrame.maxY(), y), y};
}

void SearchResultsFigureButton::draw(NSRect)
{
  assertMainThread("SearchResultsFigureButton.draw");
  updateLayer();
  if (figureImage_)
    figureImage_->draw(scaledImageFrame_);
  const CGFloat x = imageFrame.maxX() + titleLeadingOffset;
  const CGFloat width = bounds().width() - x;
  CGFloat y = verticalOffset;
  if (hasText(figureTitle_)) {
    const CGFloat th = height(*figureTitle_, width, 0);
    figureTitle_->draw(NSRect{x, verticalOffset, width, th});
    y = verticalOffset + th + spaceAboveCaption;
  }
  if (caption_) {
    const CGFloat ch = height(*caption_, width, maxLinesForCaption_);
    caption_->draw(NSRect{x, y, width, ch}, figureTitleOptions);
  }
  if (pageLabel_) {
    const CGFloat pw = pageLabel_->size().width;
    const CGFloat lh = height(*pageLabel_, pw, 0);
    pageLabel_->draw(NSRect{bounds().width() - pw, verticalOffset, pw, lh});
  }
  NSBezierPath frame = NSBezierPath::bezierPathWithRoundedRect(imageFrame, 4, 4);
  frame.setWindingRule(NSWindingRule::evenOdd);
  frame.addClip();
  paletteHexDADADA()->setStroke();
  frame.setLineWidth(1);
  frame.stroke();
}

SearchResultsTextButton::SearchResultsTextButton(NSRect frame) : BasicButton(frame) {}

SearchResultsTextButton::SearchResultsTextButton(const NSCoder& coder) : BasicButton(coder) {}

void SearchResultsTextButton::setResult(std::optional<NSAttributedString> resultsTitle,
                                        std::optional<NSAttributedString> pageLabel)
{
  assertMainThread("SearchResultsTextButton.setResult");
  resultsTitle_ = std::move(resultsTitle);
  pageLabel_ = std::move(pageLabel);
  titleHeightAt_.reset();
  setNeedsDisplay(true);
}

CGFloat SearchResultsTextButton::titleWidth() const
{
  const CGFloat labelWidth = pageLabel_ ? std::max<CGFloat>(24, pageLabel_->size().width) : 24;
  return bounds().width() - labelWidth;
}

// Measured at the width the title is drawn at: the page label's column wraps it sooner
// than the whole button would, and a row sized at the whole width cuts its second line.
CGFloat SearchResultsTextButton::titleHeight() const
{
  // Keyed on the title's own width, which follows both the button's width and its label's.
  const CGFloat width = titleWidth();
  if (titleHeightAt_ && titleHeightAt_->first == width)
    return titleHeightAt_->second;
  const CGFloat h = resultsTitle_ ? height(*resultsTitle_, width, maxLines) : 0;
  const CGFloat needed = std::max<CGFloat>(19, h + titleTopOffset + titleBottomOffset);
  titleHeightAt_ = {width, needed};
  return needed;
}

NSRect SearchResultsTextButton::focusRingMaskBounds() const
{
  // The ring may reach 5 points past the bounds: 2 points of gap, then 3 of ring.
  constexpr CGFloat sideGap = 2;
  constexpr CGFloat endInset = 4;
  if (BasicButton::focusRingMaskBounds().isEmpty())
    return NSZeroRect;
  return bounds().insetBy(-sideGap, endInset);
}

void SearchResultsTextButton::drawFocusRingMask()
{
  const NSRect mask = focusRingMaskBounds();
  if (!mask.isEmpty())
    NSBezierPath::bezierPathWithRoundedRect(mask, 4, 4).fill();
}

void SearchResultsTextButton::draw(NSRect)
{
  assertMainThread("SearchResultsTextButton.draw");
  updateLayer();
  const CGFloat width = bounds().width();
  if (resultsTitle_) {
    const CGFloat tw = titleWidth();
    resultsTitle_->draw(NSRect{0, titleTopOffset, tw, height(*resultsTitle_, tw, maxLines)}, figureTitleOptions);
  }
  if (pageLabel_) {
    const CGFloat pw = pageLabel_->size().width;
    pageLabel_->draw(NSRect{width - pw, titleTopOffset, pw, height(*pageLabel_, pw, 1)});
  }
}
