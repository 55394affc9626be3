#pragma once

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/foundation/DispatchQueue.h"

#include <memory>
#include <utility>

// After a change of look, work on a view's colours and tints runs a turn later, in the
// view's own look: the application makes its new look the current drawing look only in
// a task of its own, which may come after this one. Held strongly, the view stays alive
// until then; held weakly, a view gone meanwhile is left alone.
template <typename View, typename Work>
void inOwnLookLater(std::shared_ptr<View> view, Work work)
{
  DispatchQueue::main().async([view = std::move(view), work = std::move(work)] {
    view->effectiveAppearance()->performAsCurrentDrawingAppearance([&] { work(*view); });
  });
}

template <typename View, typename Work>
void inOwnLookLater(std::weak_ptr<View> view, Work work)
{
  DispatchQueue::main().async([view = std::move(view), work = std::move(work)] {
    if (const auto shown = view.lock())
      shown->effectiveAppearance()->performAsCurrentDrawingAppearance([&] { work(*shown); });
  });
}
