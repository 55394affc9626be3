#include "core/shared/viewmodels/AlertButtonTooltips.h"

#include "platform/foundation/TestHooks.h"

std::unordered_map<UUID, std::string>& alertButtonTooltips()
{
  static auto& tooltips = TestHooks::clearedBeforeEachTest(*new std::unordered_map<UUID, std::string>);
  return tooltips;
}
