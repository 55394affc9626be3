#include "core/mac/app/PresentFatalError.h"

#include "platform/appkit/app/NSAlert.h"
#include "platform/appkit/controls/NSButton.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/logging/LogDebug.h"

void presentFatalError(const std::string& withTitle, const std::string& description)
{
  assertMainThread("presentFatalError");
  logDebug("presentFatalError: " + withTitle + " " + description);

  auto alert = make<NSAlert>();
  alert->setAlertStyle(NSAlertStyle::critical);
  // Drawn in the asset's own colour until images can be tinted with the palette's
  // orange (#E65E15).
  alert->setIcon(NSImage::imageNamed("warning"));
  alert->setMessageText(withTitle);
  alert->setInformativeText(description);
  auto ok = alert->addButton(NSLocalizedString("OK"));
  ok->setToolTip(NSLocalizedString("Close error message"));
  ok->setAccessibilityHelp(NSLocalizedString("Close error message"));
  ok->setAccessibilityLabel(NSLocalizedString("OK"));
  alert->runModal();

  fatalError(description);
}
