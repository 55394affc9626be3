#pragma once

#include "core/shared/dependencies/LocationsClient.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/Task.h"

#include <optional>
#include <string>

// The current dependencies with the accessibility pages' base address answered after
// the delay: the information panel asks for it for every book it shows.
inline DependencyValues accessibilityPagesAt(std::optional<std::string> address, double delay = 0)
{
  auto values = DependencyValues::current();
  LocationsClient locations;
  locations.getAccessibilityPanelBaseUrl = [address, delay]() -> Task<LocationsClient::Address> {
    if (delay > 0)
      co_await Task<>::sleep(delay);
    co_return address;
  };
  values.set(locations);
  return values;
}
