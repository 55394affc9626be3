#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"

#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/make.h"

void BookListViewController::loadView() { setView(make<BasicView>(NSRect{0, 0, 800, 600})); }

void BookListViewController::selectBook()
{
  if (!groupName || !selectedIndexPath)
    return;
  const auto item = selectedIndexPath->item();
  selectedIndexPath = IndexPath(item > 0 ? item - 1 : 0, selectedIndexPath->section());
}
