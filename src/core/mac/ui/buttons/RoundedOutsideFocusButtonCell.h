#pragma once

#include "platform/appkit/controls/NSButtonCell.h"

// A button cell whose focus ring runs around the whole cell frame with 6-point
// corners, and only while full keyboard access is on.
class RoundedOutsideFocusButtonCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;

  static constexpr CGFloat focusRingCornerRadius = 6.0;

  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};
