#include "core/mac/controllers/WindowAndTabManager/MyWindow.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/logging/LogDebug.h"

namespace {

const char* const documentTabbingIdentifier = "MyDocumentWindow";

std::string fullScreenText(const NSWindow& window)
{
  return window.styleMask().contains(NSWindowStyleMask::fullScreen) ? "true" : "false";
}

} // namespace

void MyWindow::mergeAllWindows(const std::any& sender)
{
  if (tabbingIdentifier() != documentTabbingIdentifier) {
    NSWindow::mergeAllWindows(sender);
    return;
  }
  for (const auto& window : NSApp->windows())
    if (auto myWindow = std::dynamic_pointer_cast<MyWindow>(window); myWindow && myWindow->isLibWindow)
      myWindow->NSWindow::mergeAllWindows(sender);
}

void MyWindow::toggleFullScreen(const std::any& sender)
{
  logDebug("toggleFullScreen before: " + fullScreenText(*this));
  NSWindow::toggleFullScreen(sender);
  logDebug("toggleFullScreen after: " + fullScreenText(*this));
}
