#include "platform/appkit/graphics/NSGraphics.h"

#include "platform/appkit/graphics/detail/GraphicsPort.h"

#include <algorithm>

void NSRectFill(const NSRect& rect)
{
  if (auto context = NSGraphicsContext::current())
    NSRectFillUsingOperation(rect, context->compositingOperation());
}

void NSRectFillUsingOperation(const NSRect& rect, NSCompositingOperation operation)
{
  if (auto context = NSGraphicsContext::current())
    context->port().fillPath(detail::rectPath(rect), context->port().state().fill, operation);
}

void NSFrameRect(const NSRect& rect) { NSFrameRectWithWidth(rect, 1); }

void NSFrameRectWithWidth(const NSRect& rect, CGFloat width)
{
  auto context = NSGraphicsContext::current();
  if (!context || rect.isEmpty())
    return;
  const CGFloat w = std::min({width, rect.width() / 2, rect.height() / 2});
  QPainterPath frame = detail::rectPath(rect);
  frame.addRect(QRectF(rect.minX() + w, rect.minY() + w, rect.width() - 2 * w, rect.height() - 2 * w));
  frame.setFillRule(Qt::OddEvenFill);
  context->port().fillPath(frame, context->port().state().fill, context->compositingOperation());
}
