#pragma once

#include "core/mac/controllers/WindowAndTabManager/DebugNSWindow.h"
#include "core/mac/controllers/WindowAndTabManager/MyWindowProtocol.h"

#include <any>

// The document window: the library window and every reader, figure and review window,
// which share the library window's tab group. The system never restores windows.
class MyWindow : public DebugNSWindow, public MyWindowProtocol {
public:
  using DebugNSWindow::DebugNSWindow;

  // Set once by the window manager on the main window.
  bool isLibWindow = false;

  // Windows of the document tabbing identifier always merge into the library window's
  // group; without a library window nothing merges.
  void mergeAllWindows(const std::any& sender) override;
  void toggleFullScreen(const std::any& sender) override;
  bool isRestorable() const override { return false; }
  void setRestorable(bool) override {}
};
