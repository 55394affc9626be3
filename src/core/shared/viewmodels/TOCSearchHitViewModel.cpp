#include "core/shared/viewmodels/TOCSearchHitViewModel.h"

#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"

TOCSearchHitViewModel::TOCSearchHitViewModel(std::shared_ptr<Book> book, std::string searchTerms,
                                             std::optional<JQBookLocation> location, std::string text,
                                             std::shared_ptr<const JQTableOfContentsCollection> collection,
                                             JQTableOfContentsToken token,
                                             std::shared_ptr<BookViewModel> bookViewModel,
                                             std::shared_ptr<TOCItemViewModel> tocItemViewModel)
    : book(std::move(book)), searchTerms(std::move(searchTerms)), collection(std::move(collection)), token(token),
      bookViewModel(std::move(bookViewModel)), tocItemViewModel(std::move(tocItemViewModel)),
      location_(std::move(location)), text_(std::move(text))
{
}

const SearchHitViewModelProtocol::LocatedTerms& TOCSearchHitViewModel::textWithLocatedTerms()
{
  if (!textWithLocatedTerms_) {
    textWithLocatedTerms_.emplace();
    const auto locator = collection->getTableOfContentsTermLocator();
    if (!locator) {
      textWithLocatedTerms_->emplace_back(text_, std::string());
      return *textWithLocatedTerms_;
    }
    for (const auto& record : locator->locateTermsInText(text_))
      textWithLocatedTerms_->emplace_back(record.text, record.term);
  }
  return *textWithLocatedTerms_;
}
