#pragma once

#include "platform/appkit/views/NSStackView.h"

#include <memory>

class NSColor;

// A stack view with a background colour on its layer, shown once layer backing is on.
class ColorStackView : public NSStackView {
public:
  explicit ColorStackView(NSRect frame = {});
  explicit ColorStackView(const NSCoder& coder);

  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  // Reaches an existing layer at once, as the box's does.
  void setBackgroundColor(std::shared_ptr<NSColor> color);

  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;

private:
  std::shared_ptr<NSColor> backgroundColor_;
};
