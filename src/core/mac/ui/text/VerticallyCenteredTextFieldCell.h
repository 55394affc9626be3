#pragma once

#include "platform/appkit/controls/NSTextFieldCell.h"

// Centres its text vertically by the text's natural height and draws a thin rounded
// border in "PaletteUnselectedButton". Interface definitions assign it to fields.
class VerticallyCenteredTextFieldCell : public NSTextFieldCell {
public:
  using NSTextFieldCell::NSTextFieldCell;

  NSRect titleRect(NSRect forBounds) const override;
  void drawInterior(NSRect withFrame, NSView& in) override;
  void select(NSRect withFrame, NSView& in, NSText& editor, const std::shared_ptr<NSObject>& delegate, long start,
              long length) override;
  void draw(NSRect withFrame, NSView& in) override;

private:
  // While the platform's drawing runs in a rectangle already centred.
  mutable bool centred_ = false;
};
