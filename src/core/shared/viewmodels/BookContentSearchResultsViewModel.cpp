#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"

BookContentSearchResultsViewModel::BookContentSearchResultsViewModel(std::shared_ptr<JQBookSearchResults> results,
                                                                     std::shared_ptr<BookViewModel> bookViewModel)
    : name(bookViewModel ? bookViewModel->getTitle() : std::string()),
      author(bookViewModel ? bookViewModel->getAuthor() : std::string()), results(std::move(results)),
      bookViewModel(std::move(bookViewModel))
{
}

std::optional<bool> BookContentSearchResultsViewModel::matches(const RowIdentity& item) const
{
  const auto* other = dynamic_cast<const BookContentSearchResultsViewModel*>(&item);
  if (!other)
    return std::nullopt;
  if (!bookViewModel || !other->bookViewModel)
    return this == other;
  return *bookViewModel == *other->bookViewModel;
}
