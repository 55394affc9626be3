#include "core/mac/ui/tables/RowHeights.h"

#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/views/IndexSet.h"
#include "platform/foundation/DispatchQueue.h"

#include <memory>

void noteRowHeightLater(NSView& cell)
{
  const std::weak_ptr<NSView> weak = std::static_pointer_cast<NSView>(cell.shared_from_this());
  DispatchQueue::main().async([weak] {
    const auto row = weak.lock();
    if (!row)
      return;
    for (auto view = row->superview(); view; view = view->superview()) {
      if (const auto table = std::dynamic_pointer_cast<NSTableView>(view)) {
        const long index = table->row(row.get());
        if (index >= 0)
          table->noteHeightOfRows(IndexSet(std::size_t(index)));
        return;
      }
    }
  });
}
