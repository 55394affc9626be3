#pragma once

#include "core/shared/viewmodels/RowIdentity.h"

#include "core/shared/viewmodels/SearchHitViewModel.h"

#include <memory>
#include <string>
#include <vector>

class BookViewModel;
class JQBookSearchResults;

// One book's content-search results, as the library search lists them: the book's
// title and author, the framework's results and the book.
class BookContentSearchResultsViewModel : public RowIdentity {
public:
  // The title and author come from the book's metadata.
  BookContentSearchResultsViewModel(std::shared_ptr<JQBookSearchResults> results,
                                    std::shared_ptr<BookViewModel> bookViewModel);

  // Empty without metadata or without a book.
  const std::string name;
  const std::string author;
  const std::shared_ptr<JQBookSearchResults> results;
  const std::shared_ptr<BookViewModel> bookViewModel;

  // New hit objects for the book's text hits, in the results' order, at every call;
  // none without text hits.
  std::vector<std::shared_ptr<ContentSearchHitViewModel>> makeContentHits() const;

  // The results of the same book.
  std::optional<bool> matches(const RowIdentity& item) const override;
};
