#pragma once

#include "platform/appkit/graphics/CGColor.h"

#include <memory>

class NSPopover;
class NSView;
class NSWindow;
class QImage;
class QWidget;

// A view rendered offscreen, with its subviews, for looking at pixels. Pixel rows
// run top to bottom as on screen.
class FrameCapture {
public:
  static FrameCapture of(NSView& view);
  static FrameCapture of(NSWindow& window);
  static FrameCapture ofImage(const QImage& image);
  // A shown popover as it stands on the screen: bubble, arrow and outline on a
  // transparent ground.
  static FrameCapture of(NSPopover& popover);
  // A window as it stands on the screen: the frame of its tab group, tab bar and menu
  // bar included, when it is one of a group's tabs; else its own window.
  static FrameCapture onScreen(NSWindow& window);

  int width() const;
  int height() const;
  // Top-left origin, whole device pixels.
  CGColor pixel(int x, int y) const;
  bool savePNG(const char* path) const;

private:
  static FrameCapture ofWidget(QWidget& widget);

  std::shared_ptr<const QImage> image_;
};
