#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSWindow;

// window.animator(): setters that animate inside the current animation group.
class NSWindowAnimator {
public:
  explicit NSWindowAnimator(std::shared_ptr<NSWindow> window) : window_(std::move(window)) {}

  void setAlphaValue(CGFloat alpha);
  void setFrame(NSRect frame);

private:
  std::shared_ptr<NSWindow> window_;
};
