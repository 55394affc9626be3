#include "platform/appkit/views/detail/FrameView.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/views/NSWindow.h"

namespace detail {

void FrameView::draw(NSRect dirtyRect)
{
  auto color = window_.backgroundColor();
  if (!color)
    return;
  color->setFill();
  NSRectFillUsingOperation(dirtyRect, NSCompositingOperation::copy);
}

} // namespace detail
