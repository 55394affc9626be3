#pragma once

#include "core/shared/dependencies/LocationsClient.h"

#include <optional>
#include <string>

// Opens the address an endpoint yields in the default browser; an address that is
// absent or no URL opens nothing and says nothing. With a fallback, that address is
// opened instead, under the same rule.
Task<> openAddress(LocationsClient::Endpoint endpoint, std::optional<std::string> fallback = std::nullopt);
