#include "platform/appkit/app/NSWorkspace.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/URLOpener.h"

NSWorkspace& NSWorkspace::shared()
{
  static NSWorkspace workspace;
  return workspace;
}

bool NSWorkspace::open(const URL& url)
{
  assertMainThread("NSWorkspace.open");
  return URLOpener::shared().open(url);
}

bool NSWorkspace::isVoiceOverEnabled() const { return NSPlatformSettings::shared().isScreenReaderRunning(); }
