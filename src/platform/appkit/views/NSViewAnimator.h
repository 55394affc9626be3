#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>

class NSView;

// view.animator(): setters that animate inside the current animation group.
class NSViewAnimator {
public:
  explicit NSViewAnimator(std::shared_ptr<NSView> view) : view_(std::move(view)) {}

  void setAlphaValue(CGFloat alpha);
  void setFrame(NSRect frame);
  void setFrameOrigin(NSPoint origin);
  void setFrameSize(NSSize size);
  // A clip view scrolls there (through constrainBoundsRect); any other view moves its
  // bounds origin.
  void setBoundsOrigin(NSPoint origin);
  // Fades: hiding fades out and then hides; showing unhides and fades in.
  void setHidden(bool hidden);
  // A custom key animates when the view's `animations` has an entry for it.
  void setValue(const std::string& key, CGFloat value);

private:
  std::shared_ptr<NSView> view_;
};
