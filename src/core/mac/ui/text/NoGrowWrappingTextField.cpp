#include "core/mac/ui/text/NoGrowWrappingTextField.h"

#include "core/mac/ui/text/NSAttributedStringMeasuring.h"

void NoGrowWrappingTextField::setRealAttributedString(NSAttributedString string)
{
  realAttributedString_ = std::move(string);
  setNeedsDisplay(true);
}

CGFloat NoGrowWrappingTextField::heightForWidth(CGFloat width) const { return height(realAttributedString_, width, 2); }

void NoGrowWrappingTextField::draw(NSRect)
{
  updateLayer();
  realAttributedString_.draw(bounds(), NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesDeviceMetrics |
                                           NSStringDrawingTruncatesLastVisibleLine);
}
