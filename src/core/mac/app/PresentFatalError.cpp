#include "core/mac/app/PresentFatalError.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"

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
  auto warning = NSImage::imageNamed("warning");
  alert->setIcon(warning ? tinted(warning, paletteHexE65E15()) : nullptr);
  alert->setMessageText(withTitle);
  alert->setInformativeText(description);
  auto ok = alert->addButton(NSLocalizedString("OK"));
  ok->setToolTip(NSLocalizedString("Close error message"));
  ok->setAccessibilityHelp(NSLocalizedString("Close error message"));
  ok->setAccessibilityLabel(NSLocalizedString("OK"));
  alert->runModal();

  fatalError(description);
}
