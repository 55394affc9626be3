#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSColor;

// A plain view filled with one colour, put behind a window's content by ArrowView.
class ArrowColorBackgroundView : public NSView {
public:
  explicit ArrowColorBackgroundView(NSRect frame = {});
  explicit ArrowColorBackgroundView(const NSCoder& coder);

  std::shared_ptr<NSColor> bgColor() const { return bgColor_; }
  void setBgColor(std::shared_ptr<NSColor> color) { bgColor_ = std::move(color); }

  void draw(NSRect dirtyRect) override;

private:
  std::shared_ptr<NSColor> bgColor_;
};
