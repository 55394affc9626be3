#pragma once

#include "platform/appkit/views/NSView.h"

class NSWindow;

namespace detail {

// The root of a window's view tree and the content view's superview: paints the
// window's background colour behind the content.
class FrameView : public NSView {
public:
  FrameView(NSWindow& window, NSRect frame) : NSView(frame), window_(window) {}

  void draw(NSRect dirtyRect) override;

private:
  NSWindow& window_;
};

} // namespace detail
