#include "platform/appkit/controls/NSImageCell.h"

#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/graphics/NSImage.h"

namespace {

CellDrawing::Placement placement(NSImageAlignment alignment)
{
  using P = CellDrawing::Placement;
  switch (alignment) {
  case NSImageAlignment::alignTop:
    return P::top;
  case NSImageAlignment::alignTopLeft:
    return P::topLeft;
  case NSImageAlignment::alignTopRight:
    return P::topRight;
  case NSImageAlignment::alignLeft:
    return P::left;
  case NSImageAlignment::alignBottom:
    return P::bottom;
  case NSImageAlignment::alignBottomLeft:
    return P::bottomLeft;
  case NSImageAlignment::alignBottomRight:
    return P::bottomRight;
  case NSImageAlignment::alignRight:
    return P::right;
  case NSImageAlignment::alignCenter:
    break;
  }
  return P::center;
}

} // namespace

void NSImageCell::setImageScaling(NSImageScaling scaling)
{
  imageScaling_ = scaling;
  needsDisplay();
}

void NSImageCell::setImageAlignment(NSImageAlignment alignment)
{
  imageAlignment_ = alignment;
  needsDisplay();
}

void NSImageCell::setImageFrameStyle(NSImageFrameStyle style)
{
  imageFrameStyle_ = style;
  needsDisplay();
}

NSRect NSImageCell::imageRect(NSRect forBounds) const
{
  auto picture = image();
  if (!picture)
    return {forBounds.origin, NSZeroSize};
  const bool flipped = owningView() && owningView()->isFlipped();
  return CellDrawing::imageRect(picture->size(), forBounds, imageScaling_, placement(imageAlignment_), flipped);
}

void NSImageCell::drawInterior(NSRect withFrame, NSView&)
{
  auto picture = image();
  if (!picture)
    return;
  auto view = dynamic_cast<NSImageView*>(owningView());
  auto tint = view ? view->contentTintColor() : nullptr;
  CellDrawing::drawImage(*picture, imageRect(withFrame), isEnabled() ? 1.0 : 0.5, tint);
}

NSSize NSImageCell::cellSize() const { return image() ? image()->size() : NSZeroSize; }
