#pragma once

#include "core/mac/ui/popups/EscapableWindow.h"

// The borderless child window of a popup: it takes the keyboard although it has no
// title bar.
class CanBecomeKeyEscapableWindow : public EscapableWindow {
public:
  using EscapableWindow::EscapableWindow;

  bool canBecomeKeyWindow() const override { return true; }
};
