#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <vector>

// A display in screen coordinates (origin at the bottom left of the primary screen,
// y up), read from the platform settings: the desktop's screens, or the fake screens
// a test installs. The same display answers the same object until the list changes,
// so screens compare by identity.
class NSScreen {
public:
  // The primary screen first; empty when there is no display at all.
  static std::vector<std::shared_ptr<NSScreen>> screens();
  // The screen of the key window, else the primary screen; none without screens.
  static std::shared_ptr<NSScreen> main();

  NSRect frame() const { return frame_; }
  // Without the desktop's panels and docks.
  NSRect visibleFrame() const { return visibleFrame_; }
  CGFloat backingScaleFactor() const { return backingScaleFactor_; }

  // The screen holding the largest part of a rectangle; none when it lies off every screen.
  static std::shared_ptr<NSScreen> holding(NSRect rect);

  NSScreen(NSRect frame, NSRect visibleFrame, CGFloat backingScaleFactor)
      : frame_(frame), visibleFrame_(visibleFrame), backingScaleFactor_(backingScaleFactor)
  {
  }

private:
  NSRect frame_;
  NSRect visibleFrame_;
  CGFloat backingScaleFactor_ = 1;
};
