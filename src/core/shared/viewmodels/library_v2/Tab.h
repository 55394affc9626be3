#pragma once

#include <string>

// The five destinations of the library window. Tabs compare by case; a tab's identity
// is its localised title.
enum class Tab { home, explore, search, myLibrary, favorites };

// The localised title ("Home", "Explore", "tab_search_title", "My Library", "Favorites").
std::string title(Tab tab);
// The same as the title.
std::string id(Tab tab);
