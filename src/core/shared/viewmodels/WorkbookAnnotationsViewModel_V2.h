#pragma once

#include <functional>
#include <memory>

class AnnotationsFilterViewModel;
class Book;
class HighlightItem;
class HighlighterListViewModel;
class JQBookLocation;
class JQBookReaderProtocol;
class JQHighlightToken;
class TableOfContentsViewModel2;

// The Highlights & Notes model of one book. The early form: what the reader builds it
// from and asks of it; its list comes with the highlights and notes list, and until then
// it knows no highlight.
class WorkbookAnnotationsViewModel_V2 {
public:
  WorkbookAnnotationsViewModel_V2(std::shared_ptr<Book> book, std::shared_ptr<TableOfContentsViewModel2> tocViewModel,
                                  std::shared_ptr<JQBookReaderProtocol> viewer,
                                  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel);
  virtual ~WorkbookAnnotationsViewModel_V2() = default;
  WorkbookAnnotationsViewModel_V2(const WorkbookAnnotationsViewModel_V2&) = delete;
  WorkbookAnnotationsViewModel_V2& operator=(const WorkbookAnnotationsViewModel_V2&) = delete;

  // The item among the book's highlights whose id is the token's, or none.
  virtual std::shared_ptr<HighlightItem> findHighlightItem(const JQHighlightToken& token) const;

  std::shared_ptr<AnnotationsFilterViewModel> filterViewModel;
  // Asks to move the reader to a location; the workbook model sets it.
  std::function<void(const JQBookLocation&)> onNavigationAction;

  const std::shared_ptr<Book>& book() const { return book_; }
  const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel() const
  {
    return highlighterListViewModel_;
  }

private:
  std::shared_ptr<Book> book_;
  std::shared_ptr<TableOfContentsViewModel2> tocViewModel_;
  std::weak_ptr<JQBookReaderProtocol> viewer_;
  std::shared_ptr<HighlighterListViewModel> highlighterListViewModel_;
};
