#include "core/mac/coordinators/Reader/HighlightersCoordinator.h"

HighlightersCoordinator::HighlightersCoordinator(const std::shared_ptr<ViewerBookViewController>& viewer,
                                                 const std::shared_ptr<ReaderViewModel>& readerViewModel,
                                                 const std::shared_ptr<HighlighterListViewModel>& highlighterListViewModel,
                                                 std::string bookId)
    : viewer_(viewer), readerViewModel_(readerViewModel), highlighterListViewModel_(highlighterListViewModel),
      bookId_(std::move(bookId))
{
}

void HighlightersCoordinator::bindFastHighlighting() {}
