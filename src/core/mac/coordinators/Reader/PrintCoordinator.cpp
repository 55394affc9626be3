#include "core/mac/coordinators/Reader/PrintCoordinator.h"

#include "core/shared/viewmodels/BookReaderDelegate.h"

PrintCoordinator::PrintCoordinator(const std::shared_ptr<BookViewModel>& bookViewModel,
                                   const std::shared_ptr<ViewerBookViewController>& viewer, PageLabels pageLabels)
    : pageLabels(std::move(pageLabels)), bookViewModel_(bookViewModel), viewer_(viewer)
{
}

PrintCoordinator::~PrintCoordinator() = default;

void PrintCoordinator::bindLocationUpdates(const std::shared_ptr<BookReaderDelegate>& readerDelegate)
{
  if (!readerDelegate)
    return;
  const std::weak_ptr<PrintCoordinator> weakSelf = shared_from_this();
  for (const auto& places : {readerDelegate->didScroll(), readerDelegate->didNavigate()})
    subscriptions_.push_back(places.sink(
        weakSelf, [](PrintCoordinator& self, const JQBookLocation& location) { self.lastLocation = location; }));
}

void PrintCoordinator::showPrintPage() { calls.push_back("showPrintPage"); }
