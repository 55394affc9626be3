#pragma once

#include "platform/appkit/views/NSWindow.h"

// The common base of the system's own window classes: the document window and the
// popup windows. It adds nothing to the platform's window, so that a debugger or a log
// can tell the system's windows from the platform's panels and sheets.
class DebugNSWindow : public NSWindow {
public:
  using NSWindow::NSWindow;
};
