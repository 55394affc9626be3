#include "platform/appkit/graphics/detail/AppearanceScope.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/detail/AppearanceOverride.h"

namespace detail {

AppearanceScope::AppearanceScope(std::shared_ptr<NSAppearance> appearance) : previous_(currentAppearanceOverride())
{
  NSAppearance::setCurrent(std::move(appearance));
}

AppearanceScope::~AppearanceScope() { NSAppearance::setCurrent(std::move(previous_)); }

} // namespace detail
