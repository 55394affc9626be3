#include "core/shared/viewmodels/library_v2/LibraryViewModel_V2.h"

#include "core/shared/dependencies/AnalyticsLoggerClient.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchResults.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/reactive/operators/Map.h"
#include "platform/reactive/operators/ReceiveOnMain.h"

#include <algorithm>

LibraryViewModel_V2::Books LibraryViewModel_V2::searchableBooks() const
{
  Books books;
  if (const auto& list = _booksInLicense.value()) {
    books.reserve(list->size());
    for (const auto& model : *list)
      books.push_back(model->book());
  }
  return books;
}

std::shared_ptr<BookViewModel> LibraryViewModel_V2::resolve(const JQBookSearchResults& result) const
{
  const auto found = _bookMap.find(result.getBookIdentifier());
  return found == _bookMap.end() ? nullptr : found->second;
}

Observable<LibraryViewModel_V2::QueryResults> LibraryViewModel_V2::titleAndAuthorSearch(const std::string& query)
{
  return searchBooks(query, searchableBooks(), JQSearchOptionEnum::titlesAndAuthors)
      .map([this, alive = std::weak_ptr<int>(alive_), query](const SearchResults& results) {
        QueryResults output{query, {}};
        if (alive.expired())
          return output;
        for (const auto& result : results)
          if (result && result->isTitleHit())
            if (auto model = resolve(*result))
              output.books.push_back(std::move(model));
        for (const auto& result : results) {
          if (!result || !result->isAuthorHit())
            continue;
          auto model = resolve(*result);
          if (model && std::find(output.books.begin(), output.books.end(), model) == output.books.end())
            output.books.push_back(std::move(model));
        }
        return output;
      });
}

Observable<LibraryViewModel_V2::BookList> LibraryViewModel_V2::titleOrAuthorSearch(const std::string& query)
{
  return searchBooks(query, searchableBooks(), JQSearchOptionEnum::titlesAndAuthors)
      .map([this, alive = std::weak_ptr<int>(alive_)](const SearchResults& results) {
        BookList books;
        if (alive.expired())
          return books;
        for (const auto& result : results)
          if (result && (result->isTitleHit() || result->isAuthorHit()))
            if (auto model = resolve(*result))
              books.push_back(std::move(model));
        return books;
      });
}

Observable<LibraryViewModel_V2::ContentResults> LibraryViewModel_V2::contentSearch(const std::string& query)
{
  analytics_().log(AnalyticsEvent::search_scope_library, {});
  return searchBooks(query, searchableBooks(), JQSearchOptionEnum::content)
      .receiveOnMain()
      .map([this, alive = std::weak_ptr<int>(alive_)](const SearchResults& results) {
        ContentResults output;
        if (alive.expired())
          return output;
        for (const auto& result : results) {
          if (!result || !result->getTextHits() || !result->hasTextHits())
            continue;
          if (auto model = resolve(*result))
            output.push_back(std::make_shared<BookContentSearchResultsViewModel>(result, std::move(model)));
        }
        return output;
      });
}
