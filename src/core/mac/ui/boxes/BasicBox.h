#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSBox.h"

#include <memory>

class NSColor;
class NSImageView;

// The box of the kit: a background colour on its layer (shown once layer backing is
// on), keyboard focus that can be refused, and a place among the rotor's groups.
class BasicBox : public NSBox, public RotorItemProtocol {
public:
  explicit BasicBox(NSRect frame = {});
  explicit BasicBox(const NSCoder& coder);

  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override { return nullptr; }
  std::shared_ptr<NSColor> backgroundColor() const { return backgroundColor_; }
  // Reaches an existing layer at once; does not turn layer backing on.
  virtual void setBackgroundColor(std::shared_ptr<NSColor> color);
  // A slot that the box itself never reads.
  std::shared_ptr<NSImageView> imageView() const { return imageView_; }
  void setImageView(std::shared_ptr<NSImageView> view) { imageView_ = std::move(view); }

  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  bool wantsLayer() const override;
  void setWantsLayer(bool wantsLayer) override;
  void updateLayer() override;
  void draw(NSRect dirtyRect) override;

private:
  bool acceptsFirst_ = true;
  std::shared_ptr<NSColor> backgroundColor_;
  std::shared_ptr<NSImageView> imageView_;
};
