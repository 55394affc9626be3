#include "core/shared/viewmodels/WorkbookSearchHitViewModel.h"

#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/lexivane/books/JQBookSearchTermLocator.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQHighlightCollection.h"

WorkbookSearchHitViewModel::WorkbookSearchHitViewModel(
    std::shared_ptr<JQHighlightCollection> annotationCollection,
    std::shared_ptr<JQBookmarkCollection> bookmarkCollection, std::optional<JQHighlightToken> annotationToken,
    std::optional<JQBookmarkToken> bookmarkToken, std::shared_ptr<BookViewModel> bookViewModel,
    std::shared_ptr<HighlightItem> highlightItem, std::shared_ptr<BookmarkViewModel> bookmarkViewModel,
    WorkbookSearchHitType type, std::string searchTerms, std::optional<int> tabDisplayIndex)
    : book(bookViewModel ? bookViewModel->book() : nullptr), searchTerms(std::move(searchTerms)),
      tabDisplayIndex(tabDisplayIndex), _annotationCollection(std::move(annotationCollection)),
      _bookmarkCollection(std::move(bookmarkCollection)), _bookmarkToken(bookmarkToken),
      _annotationToken(annotationToken), bookViewModel(std::move(bookViewModel)),
      _highlightItem(std::move(highlightItem)), _bookmarkViewModel(std::move(bookmarkViewModel)),
      workbookSearchHitType(type)
{
}

std::optional<JQBookLocation> WorkbookSearchHitViewModel::location() const
{
  if (!location_) {
    if (workbookSearchHitType == WorkbookSearchHitType::annotation)
      location_ = _highlightItem ? _highlightItem->location() : std::nullopt;
    else
      location_ = _bookmarkViewModel ? std::optional<JQBookLocation>(_bookmarkViewModel->location) : std::nullopt;
  }
  return *location_;
}

std::shared_ptr<JQBookSearchTermLocator> WorkbookSearchHitViewModel::termLocator() const
{
  if (workbookSearchHitType == WorkbookSearchHitType::annotation)
    return _annotationCollection ? _annotationCollection->getNotesAndHighlightsTermLocator() : nullptr;
  return _bookmarkCollection ? _bookmarkCollection->getSearchTermLocator() : nullptr;
}

const SearchHitViewModelProtocol::LocatedTerms& WorkbookSearchHitViewModel::textWithLocatedTerms()
{
  if (!textWithLocatedTerms_) {
    textWithLocatedTerms_.emplace();
    if (const auto locator = termLocator())
      for (auto& record : locator->locateTermsInText(text()))
        textWithLocatedTerms_->emplace_back(std::move(record.text), std::move(record.term));
  }
  return *textWithLocatedTerms_;
}
