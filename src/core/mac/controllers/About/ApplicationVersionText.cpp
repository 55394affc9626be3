#include "core/mac/controllers/About/ApplicationVersionText.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"

#include <optional>

std::string applicationVersionText(const Bundle& bundle)
{
  std::optional<std::string> shortVersion, build;
  try {
    shortVersion = bundle.infoText("CFBundleShortVersionString");
    build = bundle.infoText("CFBundleVersion");
  } catch (const BundleError&) {
    // No readable information dictionary: both stand-ins.
  }
  return NSLocalizedString("Version") + (shortVersion ? " " + *shortVersion : std::string(" 8.2.0")) +
         (build ? "." + *build : std::string(".0"));
}

std::string applicationVersionText() { return applicationVersionText(Bundle::main()); }
