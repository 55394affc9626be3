#pragma once

#include "core/mac/ui/buttons/ButtonWithImageSpace.h"

// The large rounded call-to-action button: white with the brand colour (filled) or
// transparent with white. Its keyboard focus is its selected look.
class BigButton : public ButtonWithImageSpace {
public:
  using ButtonWithImageSpace::ButtonWithImageSpace;

  // The centred title; the minimum width follows it.
  virtual void setTitle(const std::string& title);
  virtual void setup(const std::string& title, bool filled, std::shared_ptr<NSImage> image,
                     std::shared_ptr<NSLayoutConstraint> widthConstraint,
                     std::shared_ptr<NSLayoutConstraint> heightConstraint);
  using ButtonWithImageSpace::setup;

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
};
