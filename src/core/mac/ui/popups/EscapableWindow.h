#pragma once

#include "core/mac/controllers/WindowAndTabManager/DebugNSWindow.h"

// The window of a popup: Escape asks the delegate whether the window should close
// (the presenter then schedules its own close) and closes it, whatever the answer.
// Every key, Escape included, then goes on to the window's own handling.
class EscapableWindow : public DebugNSWindow {
public:
  using DebugNSWindow::DebugNSWindow;

  void keyDown(const NSEvent& event) override;
};
