#pragma once

#include "platform/appkit/controls/NSTextFieldCell.h"

#include <memory>

class NSColor;
class NSFont;

// Draws its text as the platform does and, with an underline colour, a 3-point bar
// under each of the first two lines.
class UnderlinedTextFieldCell : public NSTextFieldCell {
public:
  using NSTextFieldCell::NSTextFieldCell;

  // Fills up to two bars in the current fill colour, laid out at the frame's width
  // in the given font; coordinates are the control view's, the frame's origin unused.
  virtual void drawUnderline(const NSAttributedString& text, const std::shared_ptr<NSFont>& font, NSRect in);
  std::shared_ptr<NSColor> underlineColor() const { return underlineColor_; }
  void setUnderlineColor(std::shared_ptr<NSColor> color) { underlineColor_ = std::move(color); }

  void drawInterior(NSRect withFrame, NSView& in) override;
  NSRect titleRect(NSRect forBounds) const override;

private:
  std::shared_ptr<NSColor> underlineColor_;
  // While the platform's drawing runs in the title rectangle already.
  mutable bool inTitleRect_ = false;
};
