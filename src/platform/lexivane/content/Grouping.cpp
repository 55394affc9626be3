#include "platform/lexivane/content/Grouping.h"

#include <algorithm>

namespace Grouping {

std::vector<std::vector<std::size_t>> byLocation(const std::vector<std::optional<JQBookLocation>>& entries,
                                                 const std::vector<JQBookLocation>& items)
{
  std::vector<std::vector<std::size_t>> groups(entries.size());
  if (entries.empty())
    return groups;
  // Located entries in reading order, the later given one last among equals.
  std::vector<std::size_t> located;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] && !entries[i]->isEmpty())
      located.push_back(i);
  std::ranges::stable_sort(located, [&](std::size_t a, std::size_t b) { return entries[a]->compare(entries[b]) == 0; });
  for (std::size_t item = 0; item < items.size(); ++item) {
    // The first located entry after the item; the one before it holds the item.
    const auto after = std::upper_bound(located.begin(), located.end(), items[item],
                                        [&](const JQBookLocation& location, std::size_t entry) {
                                          return location.compare(entries[entry]) == 0;
                                        });
    const auto owner = after == located.begin() ? std::size_t{0} : *(after - 1);
    groups[owner].push_back(item);
  }
  return groups;
}

} // namespace Grouping
