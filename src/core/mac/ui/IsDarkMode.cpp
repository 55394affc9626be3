#include "core/mac/ui/IsDarkMode.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/foundation/MainThread.h"

bool isDarkMode()
{
  assertMainThread("isDarkMode");
  using Name = NSAppearance::Name;
  const auto match = ApplicationAppearance::effectiveAppearance()->bestMatch({Name::darkAqua, Name::vibrantDark});
  return match && (*match == Name::darkAqua || *match == Name::vibrantDark);
}
