#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

// Rectangle fills with the current fill colour; nothing without a current context.
// NSRect.fill() and fill(using:) of the platform are NSRectFill and
// NSRectFillUsingOperation here.
void NSRectFill(const NSRect& rect);
void NSRectFillUsingOperation(const NSRect& rect, NSCompositingOperation operation);
// A one-point frame just inside the rectangle.
void NSFrameRect(const NSRect& rect);
void NSFrameRectWithWidth(const NSRect& rect, CGFloat width);
