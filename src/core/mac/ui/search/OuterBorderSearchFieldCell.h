#pragma once

#include "platform/appkit/controls/NSSearchFieldCell.h"

// A search-field cell whose focus ring runs around the whole cell frame, not the
// rounded bezel, and only while full keyboard access is on.
class OuterBorderSearchFieldCell : public NSSearchFieldCell {
public:
  using NSSearchFieldCell::NSSearchFieldCell;

  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};
