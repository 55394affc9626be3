#include "core/mac/ui/views/ArrowColorBackgroundView.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

ArrowColorBackgroundView::ArrowColorBackgroundView(NSRect frame) : NSView(frame), bgColor_(paletteAllOnes()) {}

ArrowColorBackgroundView::ArrowColorBackgroundView(const NSCoder& coder) : NSView(coder), bgColor_(paletteAllOnes()) {}

void ArrowColorBackgroundView::draw(NSRect)
{
  updateLayer();
  bgColor_->set();
  auto context = NSGraphicsContext::current();
  NSRectFillUsingOperation(bounds(), context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
}
