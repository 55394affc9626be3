#pragma once

#include "core/mac/ui/views/BasicView.h"

// Fills its bounds with a vertical gradient, the starting colour at the top.
class GradientView : public BasicView {
public:
  explicit GradientView(NSRect frame = {});
  explicit GradientView(const NSCoder& coder);

  std::shared_ptr<NSColor> startingColor() const { return startingColor_; }
  void setStartingColor(std::shared_ptr<NSColor> color) { startingColor_ = std::move(color); }
  std::shared_ptr<NSColor> endingColor() const { return endingColor_; }
  void setEndingColor(std::shared_ptr<NSColor> color) { endingColor_ = std::move(color); }

  void draw(NSRect dirtyRect) override;

private:
  void setDefaults();

  std::shared_ptr<NSColor> startingColor_;
  std::shared_ptr<NSColor> endingColor_;
};
