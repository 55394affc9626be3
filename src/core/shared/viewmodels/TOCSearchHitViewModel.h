#pragma once

#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQTableOfContentsToken.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class BookViewModel;
class JQTableOfContentsCollection;
class TOCItemViewModel;

// A search hit on a table-of-contents entry: the entry's text with the search's terms
// located in it.
class TOCSearchHitViewModel : public SearchHitViewModelProtocol {
public:
  TOCSearchHitViewModel(std::shared_ptr<Book> book, std::string searchTerms, std::optional<JQBookLocation> location,
                        std::string text, std::shared_ptr<const JQTableOfContentsCollection> collection,
                        JQTableOfContentsToken token, std::shared_ptr<BookViewModel> bookViewModel,
                        std::shared_ptr<TOCItemViewModel> tocItemViewModel);

  std::string text() const override { return text_; }
  std::optional<JQBookLocation> location() const override { return location_; }
  // Located on first read and kept; without a term locator, the text as one piece.
  const LocatedTerms& textWithLocatedTerms() override;

  const std::shared_ptr<Book> book;
  const std::string searchTerms;
  BehaviorRelay<bool> _isSelected{false};
  const std::shared_ptr<const JQTableOfContentsCollection> collection;
  const JQTableOfContentsToken token;
  const std::shared_ptr<BookViewModel> bookViewModel;
  const std::shared_ptr<TOCItemViewModel> tocItemViewModel;

private:
  std::optional<JQBookLocation> location_;
  std::string text_;
  std::optional<LocatedTerms> textWithLocatedTerms_;
};
