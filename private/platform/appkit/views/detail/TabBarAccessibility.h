#pragma once

namespace detail {

// Exposes every tab bar to assistive technologies as a list of page tabs, one per
// window, named by its title and selected by its press action.
void installTabBarAccessibility();

} // namespace detail
