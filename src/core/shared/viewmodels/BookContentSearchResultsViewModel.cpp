#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"

std::optional<bool> BookContentSearchResultsViewModel::matches(const RowIdentity& item) const
{
  const auto* other = dynamic_cast<const BookContentSearchResultsViewModel*>(&item);
  if (!other)
    return std::nullopt;
  if (!bookViewModel || !other->bookViewModel)
    return this == other;
  return *bookViewModel == *other->bookViewModel;
}
