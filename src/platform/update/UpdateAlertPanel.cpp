#include "platform/update/UpdateAlertPanel.h"

#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

bool presentUpdateAlert(const UpdateAlert& update)
{
  assertMainThread("presentUpdateAlert");
  auto alert = make<NSAlert>();
  alert->setMessageText(update.title);
  alert->setInformativeText(update.message);
  alert->setAlertStyle(update.kind == UpdateAlert::Kind::failed ? NSAlertStyle::warning : NSAlertStyle::informational);
  const bool offersPage = update.kind == UpdateAlert::Kind::available && update.infoURL;
  if (offersPage) {
    alert->addButton(NSLocalizedString("More Info…"));
    alert->addButton(NSLocalizedString("Cancel"));
  } else {
    alert->addButton(NSLocalizedString("OK"));
  }
  return alert->runModal() == NSAlertFirstButtonReturn && offersPage;
}
