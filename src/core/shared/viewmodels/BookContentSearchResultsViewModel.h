#pragma once

#include "core/shared/viewmodels/RowIdentity.h"

#include <memory>
#include <string>

class BookViewModel;
class JQBookSearchResults;

// One book's content-search results, as the library search lists them. An early form:
// the book's name and author, the framework's results and the book.
class BookContentSearchResultsViewModel : public RowIdentity {
public:
  BookContentSearchResultsViewModel(std::string name, std::string author,
                                    std::shared_ptr<JQBookSearchResults> results,
                                    std::shared_ptr<BookViewModel> bookViewModel)
      : name(std::move(name)), author(std::move(author)), results(std::move(results)),
        bookViewModel(std::move(bookViewModel))
  {
  }

  // Empty without metadata.
  const std::string name;
  const std::string author;
  const std::shared_ptr<JQBookSearchResults> results;
  const std::shared_ptr<BookViewModel> bookViewModel;

  // The results of the same book.
  std::optional<bool> matches(const RowIdentity& item) const override;
};
