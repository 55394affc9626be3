#include "platform/appkit/detail/AppearanceScope.h"

#include "platform/appkit/NSAppearance.h"
#include "platform/appkit/detail/AppearanceOverride.h"

namespace detail {

AppearanceScope::AppearanceScope(std::shared_ptr<NSAppearance> appearance) : previous_(currentAppearanceOverride())
{
  NSAppearance::setCurrent(std::move(appearance));
}

AppearanceScope::~AppearanceScope() { NSAppearance::setCurrent(std::move(previous_)); }

} // namespace detail
