#include "platform/appkit/views/IndexSet.h"

#include <algorithm>

IndexSet::IndexSet(std::initializer_list<std::size_t> indexes)
{
  for (auto index : indexes)
    insert(index);
}

IndexSet IndexSet::inRange(std::size_t first, std::size_t count)
{
  IndexSet set;
  set.indexes_.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    set.indexes_.push_back(first + i);
  return set;
}

void IndexSet::insert(std::size_t index)
{
  auto at = std::lower_bound(indexes_.begin(), indexes_.end(), index);
  if (at == indexes_.end() || *at != index)
    indexes_.insert(at, index);
}

void IndexSet::remove(std::size_t index)
{
  auto at = std::lower_bound(indexes_.begin(), indexes_.end(), index);
  if (at != indexes_.end() && *at == index)
    indexes_.erase(at);
}

bool IndexSet::contains(std::size_t index) const
{
  return std::binary_search(indexes_.begin(), indexes_.end(), index);
}

std::optional<std::size_t> IndexSet::first() const
{
  return indexes_.empty() ? std::nullopt : std::optional(indexes_.front());
}

std::optional<std::size_t> IndexSet::last() const
{
  return indexes_.empty() ? std::nullopt : std::optional(indexes_.back());
}
