#pragma once

#include "core/mac/ui/buttons/OutsideFocusButtonCell.h"
#include "core/mac/ui/buttons/RoundedOutsideFocusButtonCell.h"
#include "platform/appkit/controls/NSButtonCell.h"

// Button cells that fit the focus ring to the button's visible shape, and only while
// full keyboard access is on (a button focused by a click shows no ring); and cells
// that change how a disabled button or a title beside an image is drawn.

// The cell frame with 18-point corners.
class RoundedOutsideFocusButtonCell2 : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// A square one point larger than the frame's height on every side, centred
// horizontally, with 18-point corners: the ring of a round icon in a wide button.
class RoundedOutsideFocusButtonCell3 : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// The square of RoundedOutsideFocusButtonCell3 with the frame's mid-Y as radius.
class RoundedOutsideFocusButtonCell4 : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// The cell frame with the frame's mid-Y as radius: a pill.
class RoundedOutsideFocusButtonCellPill : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// Never a ring, also under full keyboard access.
class NoOutsideFocusButtonCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// The oval inscribed in the cell frame.
class CircularFocusButtonCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// The cell frame less its top 5 points (in flipped coordinates), 6-point corners.
class OutsideFocusDisclosureCell : public NSButtonCell {
public:
  using NSButtonCell::NSButtonCell;
  void drawFocusRingMask(NSRect withFrame, NSView& in) override;
  NSRect focusRingMaskBounds(NSRect forBounds, NSView& in) override;
};

// A hairline rounded border around the interior.
class BorderedRoundedButtonCell : public RoundedOutsideFocusButtonCell {
public:
  using RoundedOutsideFocusButtonCell::RoundedOutsideFocusButtonCell;
  void drawInterior(NSRect withFrame, NSView& in) override;
};

// Only the attributed title in its own colours, on gray when disabled; no bezel, no image.
class UndimmedNSButtonCell : public OutsideFocusButtonCell {
public:
  using OutsideFocusButtonCell::OutsideFocusButtonCell;
  void draw(NSRect withFrame, NSView& in) override;
};

// A disabled radio button drawn as an enabled one; it stays disabled.
class UndimmedRadioButtonCell : public OutsideFocusButtonCell {
public:
  using OutsideFocusButtonCell::OutsideFocusButtonCell;
  void draw(NSRect withFrame, NSView& in) override;
};

// Left to right with an image, the title starts 10 points after the image's width.
class OffsetNSButtonCell : public OutsideFocusButtonCell {
public:
  using OutsideFocusButtonCell::OutsideFocusButtonCell;
  NSRect drawTitle(const NSAttributedString& title, NSRect withFrame, NSView& in) override;
};
