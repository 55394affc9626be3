#include "core/mac/controllers/WindowAndTabManager/SetWindowSizeCentered.h"

#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

#include <algorithm>

void setWindowSizeCentered(CGFloat width, CGFloat height)
{
  assertMainThread("setWindowSizeCentered");
  const auto windows = NSApp->windows();
  if (windows.empty())
    return;
  const auto& window = windows.front();
  if (window->styleMask().contains(NSWindowStyleMask::fullScreen)) {
    logDebug("left full screen to center window");
    window->toggleFullScreen({});
  }
  const auto screen = window->screen();
  if (!screen)
    return;
  const NSRect screenFrame = screen->frame();
  const CGFloat w = std::min(width, screenFrame.size.width);
  const CGFloat h = std::min(height, screenFrame.size.height);
  const NSPoint origin{screenFrame.origin.x + (screenFrame.size.width - w) * 0.5,
                       screenFrame.origin.y + (screenFrame.size.height - h) * 0.5};
  window->setFrame({origin, {w, h}}, true);
}
