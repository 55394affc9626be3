#include "core/mac/ui/buttons/BorderedBasicButton.h"

#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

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
  // One line per line of the title: a long line never wraps into view, but a title
  // written as "\n<text>\n" (the lone button of a menu) must not show only its empty
  // first line.
  const auto& string = text.string();
  const CGFloat lines = 1 + static_cast<CGFloat>(std::count(string.begin(), string.end(), '\n'));
  const CGFloat h = height(text, w, lines);
  text.draw(NSRect{b.minX() + horizontalBorder_, b.minY() + (b.height() - h) / 2, w, h});
}
