#include "core/mac/coordinators/Reader/BookReaderDelegate.h"

#include "platform/lexivane/viewer/ViewerBookViewController.h"

BookReaderDelegate::BookReaderDelegate(std::shared_ptr<ReaderViewModel> readerViewModel,
                                       const std::shared_ptr<ViewerBookViewController>& viewer)
    : readerViewModel_(std::move(readerViewModel)), viewer_(viewer)
{
}

void BookReaderDelegate::didNavigate(const std::optional<JQBookLocation>& location)
{
  if (location && !location->isEmpty())
    didNavigate_.accept(*location);
}

void BookReaderDelegate::didScroll(const std::optional<JQBookLocation>& location)
{
  if (location && !location->isEmpty())
    didScroll_.accept(*location);
}
