#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQBookTextCollection.h"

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

std::vector<std::shared_ptr<ContentSearchHitViewModel>> BookContentSearchResultsViewModel::makeContentHits() const
{
  std::vector<std::shared_ptr<ContentSearchHitViewModel>> hits;
  const auto textHits = results ? results->getTextHits() : nullptr;
  if (!textHits)
    return hits;
  const auto& terms = results->getSearchTerms();
  const auto tokens = textHits->tokens();
  hits.reserve(tokens.size());
  for (const auto& token : tokens)
    hits.push_back(std::make_shared<ContentSearchHitViewModel>(textHits, token, bookViewModel, terms));
  return hits;
}
