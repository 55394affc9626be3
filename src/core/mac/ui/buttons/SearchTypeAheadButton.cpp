#include "core/mac/ui/buttons/SearchTypeAheadButton.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"

SearchTypeAheadButton::SearchTypeAheadButton(NSRect frame) : BasicButton(frame) {}

SearchTypeAheadButton::SearchTypeAheadButton(const NSCoder& coder) : BasicButton(coder) {}

void SearchTypeAheadButton::setContent(std::shared_ptr<NSImage> sideImage, std::optional<NSAttributedString> topString,
                                       std::optional<NSAttributedString> bottomString, CGFloat topHeight)
{
  assertMainThread("SearchTypeAheadButton.setContent");
  sideImage_ = std::move(sideImage);
  topString_ = std::move(topString);
  topHeight_ = topHeight;
  bottomString_ = std::move(bottomString);
  setNeedsDisplay(true);
}

void SearchTypeAheadButton::draw(NSRect)
{
  assertMainThread("SearchTypeAheadButton.draw");
  updateLayer();
  const NSRect b = bounds();
  if (sideImage_)
    sideImage_->draw(NSRect{17, 5, 14, 12});
  const CGFloat x = offset_ + 17 + 14;
  if (topString_)
    topString_->draw(NSRect{x, 0, b.width() - x - 19, topHeight_});
  if (bottomString_)
    bottomString_->draw(NSPoint{x, b.maxY() - 20});
}
