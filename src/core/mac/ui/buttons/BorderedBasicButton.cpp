#include "core/mac/ui/buttons/BorderedBasicButton.h"

#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/foundation/MainThread.h"

void BorderedBasicButton::draw(NSRect dirtyRect)
{
  assertMainThread("BorderedBasicButton.draw");
  if (image() || title().empty() || horizontalBorder_ == 0) {
    BasicButton::draw(dirtyRect);
    return;
  }
  updateLayer();
  const NSRect b = bounds();
  const NSAttributedString text = attributedTitle();
  const CGFloat w = b.width() - 2 * horizontalBorder_;
  const CGFloat h = height(text, w, 1);
  text.draw(NSRect{b.minX() + horizontalBorder_, b.minY() + (b.height() - h) / 2, w, h});
}
