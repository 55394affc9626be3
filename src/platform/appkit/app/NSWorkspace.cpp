#include "platform/appkit/app/NSWorkspace.h"

#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLOpener.h"

namespace {

std::string couldNotOpenText(const URL& url)
{
  if (url.scheme() == "mailto")
    return NSLocalizedString("No application could open this mail address.");
  if (url.isFileURL())
    return NSLocalizedString("No application could open this file.");
  return String::format(NSLocalizedString("No application could open the page on %@."), url.host().value_or(""));
}

} // namespace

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

void NSWorkspace::tellCouldNotOpen(const URL& url)
{
  assertMainThread("NSWorkspace.tellCouldNotOpen");
  const auto message = couldNotOpenText(url);
  DispatchQueue::main().async([message] {
    const auto alert = std::make_shared<NSAlert>();
    alert->setMessageText(message);
    alert->setInformativeText(NSLocalizedString(
        "Install a web browser or mail program, or choose one for these addresses in the desktop's settings."));
    alert->addButton(NSLocalizedString("OK"));
    alert->runModal();
  });
}

bool NSWorkspace::isVoiceOverEnabled() const { return NSPlatformSettings::shared().isScreenReaderRunning(); }
