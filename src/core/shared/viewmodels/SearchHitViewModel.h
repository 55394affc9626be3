#pragma once

#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/lexivane/books/JQBookTextToken.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class BookViewModel;
class JQBookTextCollection;

// One passage of the book's text that a search found. The passage, its location and
// its located terms are asked of the collection when first read, once each (an absent
// location included), so long result lists cost nothing until their rows are drawn.
// The library's content search shows the same hits under the name
// ContentSearchHitViewModel. Main thread.
class SearchHitViewModel : public SearchHitViewModelProtocol {
public:
  SearchHitViewModel(std::shared_ptr<JQBookTextCollection> collection, JQBookTextToken token,
                     std::shared_ptr<BookViewModel> bookViewModel, std::string searchTerms,
                     std::optional<int> tabDisplayIndex = std::nullopt);

  std::string text() const override;
  std::optional<JQBookLocation> location() const override;
  const LocatedTerms& textWithLocatedTerms() override;

  const std::shared_ptr<Book> book;
  // The book's identifier, read from the book view model when the hit is made.
  const std::string bookId;
  const std::string searchTerms;
  const std::optional<int> tabDisplayIndex;
  BehaviorRelay<bool> isSelected{false};
  const std::shared_ptr<JQBookTextCollection> collection;
  const JQBookTextToken token;
  const std::shared_ptr<BookViewModel> bookViewModel;

private:
  mutable std::optional<std::string> text_;
  mutable std::optional<std::optional<JQBookLocation>> location_;
  std::optional<LocatedTerms> textWithLocatedTerms_;
};

using ContentSearchHitViewModel = SearchHitViewModel;
