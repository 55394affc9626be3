#include "core/shared/viewmodels/FigureSearchHitViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"

FigureSearchHitViewModel::FigureSearchHitViewModel(std::shared_ptr<FigureCollection> collection, JQFigureToken token,
                                                   std::shared_ptr<BookViewModel> bookViewModel,
                                                   std::shared_ptr<FigureViewModel> figureViewModel,
                                                   std::string searchTerms)
    : book(bookViewModel ? bookViewModel->book() : nullptr), searchTerms(std::move(searchTerms)),
      collection(std::move(collection)), token(token), bookViewModel(std::move(bookViewModel)),
      figureViewModel(std::move(figureViewModel))
{
  if (this->collection) {
    location_ = this->collection->getBookLocation(token);
    text_ = this->collection->getCaptionBody(token);
  }
}

const SearchHitViewModelProtocol::LocatedTerms& FigureSearchHitViewModel::textWithLocatedTerms()
{
  if (!textWithLocatedTerms_) {
    textWithLocatedTerms_.emplace();
    const auto locator = collection ? collection->getFigureTermLocator() : nullptr;
    if (locator)
      for (auto& record : locator->locateTermsInText(text_))
        textWithLocatedTerms_->emplace_back(std::move(record.text), std::move(record.term));
    else
      textWithLocatedTerms_->emplace_back(text_, std::string());
  }
  return *textWithLocatedTerms_;
}
