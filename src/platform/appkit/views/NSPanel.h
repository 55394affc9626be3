#pragma once

#include "platform/appkit/views/NSWindow.h"

// A window that serves another (alerts, the open panel): it becomes key but never
// main, and it does not count as the application's last window.
class NSPanel : public NSWindow {
public:
  using NSWindow::NSWindow;
  bool canBecomeMain() const override { return false; }
};
