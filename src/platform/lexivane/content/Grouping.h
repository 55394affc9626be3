#pragma once

#include "platform/lexivane/base/JQBookLocation.h"

#include <cstddef>
#include <optional>
#include <vector>

// Places items (highlights, figures) under entries of a table of contents: an item
// belongs to the last entry whose location is at or before its own (the later given
// entry of equals); items before every located entry go to the first given entry.
// Entries without a location take nothing. Items keep their given order in a group.
// Thread-safe.
namespace Grouping {

std::vector<std::vector<std::size_t>> byLocation(const std::vector<std::optional<JQBookLocation>>& entries,
                                                 const std::vector<JQBookLocation>& items);

} // namespace Grouping
