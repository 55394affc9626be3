#include "core/shared/viewmodels/library_v2/Tab.h"

#include "platform/foundation/Localization.h"

std::string title(Tab tab)
{
  switch (tab) {
  case Tab::home:
    return NSLocalizedString("Home");
  case Tab::explore:
    return NSLocalizedString("Explore");
  case Tab::search:
    return NSLocalizedString("tab_search_title");
  case Tab::myLibrary:
    return NSLocalizedString("My Library");
  case Tab::favorites:
    return NSLocalizedString("Favorites");
  }
  return {};
}

std::string id(Tab tab) { return title(tab); }
