#pragma once

#include "platform/appkit/views/NSPanel.h"

namespace detail {

class WindowOutline;

// The window of a view controller presented as a sheet: frameless, attached under
// the top edge of the content area of the window it serves, a child of that window
// and modal to it. Input meant for that window is held back while the sheet shows.
class SheetWindow : public NSPanel {
public:
  explicit SheetWindow(const std::shared_ptr<NSViewController>& controller);

  bool canBecomeKeyWindow() const override { return true; }
  // A sheet, which assistive technologies see as a dialog.
  NSAccessibilityRole accessibilityRole() const override;

  // Attaches the sheet to the window and brings it forward as the key window.
  void attach(const std::shared_ptr<NSWindow>& parent);
  // The sheet that input of the window waits for, if one is attached.
  static std::shared_ptr<SheetWindow> attachedTo(const NSWindow& window);

private:
  void outlineSize();

  WindowOutline* outline_ = nullptr; // a child of the host, above the frame view
};

} // namespace detail
