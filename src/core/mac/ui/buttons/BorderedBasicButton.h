#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

// A button whose plain title can be kept `horizontalBorder` points from its left and
// right edges, one line high and centred vertically. Without an inset, with an image
// or without a title it draws as a BasicButton.
class BorderedBasicButton : public BasicButton {
public:
  using BasicButton::BasicButton;

  // Laid out from the top left corner.
  bool isFlipped() const override { return true; }

  CGFloat horizontalBorder() const { return horizontalBorder_; }
  virtual void setHorizontalBorder(CGFloat border) { horizontalBorder_ = border; }

  void draw(NSRect dirtyRect) override;

private:
  CGFloat horizontalBorder_ = 0;
};
