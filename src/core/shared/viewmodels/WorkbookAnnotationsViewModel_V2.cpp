#include "core/shared/viewmodels/WorkbookAnnotationsViewModel_V2.h"

#include "core/shared/viewmodels/AnnotationsFilterViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "core/shared/viewmodels/HighlighterListViewModel.h"
#include "core/shared/viewmodels/TableOfContentsViewModel2.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/JQBookReaderProtocol.h"

WorkbookAnnotationsViewModel_V2::WorkbookAnnotationsViewModel_V2(
    std::shared_ptr<Book> book, std::shared_ptr<TableOfContentsViewModel2> tocViewModel,
    std::shared_ptr<JQBookReaderProtocol> viewer, std::shared_ptr<HighlighterListViewModel> highlighterListViewModel)
    : filterViewModel(std::make_shared<AnnotationsFilterViewModel>()),
      onNavigationAction(unimplemented<void(const JQBookLocation&)>(
          DECLARATION("WorkbookAnnotationsViewModel_V2.onNavigationAction"))),
      book_(std::move(book)), tocViewModel_(std::move(tocViewModel)), viewer_(viewer),
      highlighterListViewModel_(std::move(highlighterListViewModel))
{
}

std::shared_ptr<HighlightItem> WorkbookAnnotationsViewModel_V2::findHighlightItem(const JQHighlightToken&) const
{
  return nullptr;
}
