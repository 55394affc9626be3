#pragma once

#include <memory>

class NSAppearance;

namespace detail {

// The value set through NSAppearance::setCurrent, none when unset (then current()
// follows the application), so that a paint can restore it exactly.
std::shared_ptr<NSAppearance> currentAppearanceOverride();

} // namespace detail
