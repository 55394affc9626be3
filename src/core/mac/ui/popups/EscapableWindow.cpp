#include "core/mac/ui/popups/EscapableWindow.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindowDelegate.h"

void EscapableWindow::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::escape) {
    if (auto delegate = this->delegate(); delegate && delegate->respondsTo("windowShouldClose:"))
      delegate->windowShouldClose(*this);
    close();
  }
  NSWindow::keyDown(event);
}
