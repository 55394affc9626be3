#pragma once

#include "core/shared/viewmodels/SearchHitViewModelProtocol.h"
#include "platform/lexivane/books/JQBookmarkToken.h"
#include "platform/lexivane/books/JQHighlightToken.h"
#include "platform/reactive/BehaviorRelay.h"

#include <memory>
#include <optional>
#include <string>

class Book;
class BookViewModel;
class BookmarkViewModel;
class HighlightItem;
class JQBookSearchTermLocator;
class JQBookmarkCollection;
class JQHighlightCollection;

enum class WorkbookSearchHitType { bookmark, annotation };

// A bookmark, or a highlight with or without its note, that an in-book search matched.
// A bookmark hit carries the bookmark fields only, an annotation hit the highlight
// fields only; the workbook rows read them directly. The location and the located terms
// are worked out on first read and kept. Main thread.
class WorkbookSearchHitViewModel : public SearchHitViewModelProtocol {
public:
  WorkbookSearchHitViewModel(std::shared_ptr<JQHighlightCollection> annotationCollection,
                             std::shared_ptr<JQBookmarkCollection> bookmarkCollection,
                             std::optional<JQHighlightToken> annotationToken,
                             std::optional<JQBookmarkToken> bookmarkToken,
                             std::shared_ptr<BookViewModel> bookViewModel, std::shared_ptr<HighlightItem> highlightItem,
                             std::shared_ptr<BookmarkViewModel> bookmarkViewModel, WorkbookSearchHitType type,
                             std::string searchTerms, std::optional<int> tabDisplayIndex);

  // Always empty: the rows draw the highlight or the bookmark themselves.
  std::string text() const override { return std::string(); }
  std::optional<JQBookLocation> location() const override;
  const LocatedTerms& textWithLocatedTerms() override;
  // The searched collection's locator, asked anew on every read.
  std::shared_ptr<JQBookSearchTermLocator> termLocator() const;

  const std::shared_ptr<Book> book;
  const std::string searchTerms;
  const std::optional<int> tabDisplayIndex;
  BehaviorRelay<bool> _isSelected{false};
  const std::shared_ptr<JQHighlightCollection> _annotationCollection;
  const std::shared_ptr<JQBookmarkCollection> _bookmarkCollection;
  const std::optional<JQBookmarkToken> _bookmarkToken;
  const std::optional<JQHighlightToken> _annotationToken;
  std::shared_ptr<BookViewModel> bookViewModel;
  const std::shared_ptr<HighlightItem> _highlightItem;
  const std::shared_ptr<BookmarkViewModel> _bookmarkViewModel;
  const WorkbookSearchHitType workbookSearchHitType;

private:
  mutable std::optional<std::optional<JQBookLocation>> location_;
  std::optional<LocatedTerms> textWithLocatedTerms_;
};
