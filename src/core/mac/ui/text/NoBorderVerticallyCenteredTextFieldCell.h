#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/controls/NSTextFieldCell.h"

// Centres its text vertically by its measured height of at most maxRows lines and
// fills its own background; no border of its own.
class NoBorderVerticallyCenteredTextFieldCell : public NSTextFieldCell {
public:
  using NSTextFieldCell::NSTextFieldCell;

  CGFloat maxRows() const { return maxRows_; }
  void setMaxRows(CGFloat rows) { maxRows_ = rows; }

  NSRect titleRect(NSRect forBounds) const override;
  void drawInterior(NSRect withFrame, NSView& in) override;
  void select(NSRect withFrame, NSView& in, NSText& editor, const std::shared_ptr<NSObject>& delegate, long start,
              long length) override;

private:
  CGFloat maxRows_ = 2;
  mutable bool centred_ = false;
};
