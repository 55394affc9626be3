#include "core/shared/viewmodels/SearchHitViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQBookTextCollection.h"

SearchHitViewModel::SearchHitViewModel(std::shared_ptr<JQBookTextCollection> collection, JQBookTextToken token,
                                       std::shared_ptr<BookViewModel> bookViewModel, std::string searchTerms,
                                       std::optional<int> tabDisplayIndex)
    : book(bookViewModel ? bookViewModel->book() : nullptr),
      bookId(book ? book->id() : std::string()), searchTerms(std::move(searchTerms)),
      tabDisplayIndex(tabDisplayIndex), collection(std::move(collection)), token(token),
      bookViewModel(std::move(bookViewModel))
{
}

std::string SearchHitViewModel::text() const
{
  if (!text_)
    text_ = collection ? collection->getText(token) : std::string();
  return *text_;
}

std::optional<JQBookLocation> SearchHitViewModel::location() const
{
  if (!location_)
    location_ = collection ? collection->getBookLocation(token) : std::nullopt;
  return *location_;
}

const SearchHitViewModelProtocol::LocatedTerms& SearchHitViewModel::textWithLocatedTerms()
{
  if (!textWithLocatedTerms_) {
    textWithLocatedTerms_.emplace();
    const auto locator = collection ? collection->getBookTextTermLocator() : nullptr;
    if (locator)
      for (auto& record : locator->locateTermsInText(text()))
        textWithLocatedTerms_->emplace_back(std::move(record.text), std::move(record.term));
    else
      textWithLocatedTerms_->emplace_back(text(), std::string());
  }
  return *textWithLocatedTerms_;
}
