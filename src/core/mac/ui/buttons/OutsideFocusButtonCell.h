#pragma once

#include "platform/appkit/controls/NSButtonCell.h"

// A button cell whose focus ring runs around the whole cell frame, not the bezel, and
// only while full keyboard access is on.
class OutsideFocusButtonCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;

  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};
