#pragma once

#include "core/mac/ui/views/BasicView.h"

// The main view of popups: with colorArrow on, each move into a window lays an
// ArrowColorBackgroundView of arrowColor behind everything the window's frame view holds.
class ArrowView : public BasicView {
public:
  explicit ArrowView(NSRect frame = {});
  explicit ArrowView(const NSCoder& coder);

  bool colorArrow() const { return colorArrow_; }
  void setColorArrow(bool color) { colorArrow_ = color; }
  std::shared_ptr<NSColor> arrowColor() const { return arrowColor_; }
  void setArrowColor(std::shared_ptr<NSColor> color) { arrowColor_ = std::move(color); }

  void viewDidMoveToWindow() override;

private:
  bool colorArrow_ = false;
  std::shared_ptr<NSColor> arrowColor_;
};
