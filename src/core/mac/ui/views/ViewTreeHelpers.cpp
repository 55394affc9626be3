#include "core/mac/ui/views/ViewTreeHelpers.h"

#include "core/mac/ui/views/HideForSlideOverProtocol.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/foundation/MainThread.h"

std::shared_ptr<NSViewController> parentViewController(const NSView& view)
{
  assertMainThread("parentViewController");
  for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder())
    if (auto controller = std::dynamic_pointer_cast<NSViewController>(responder))
      return controller;
  return nullptr;
}

void hideTooltipsInSubtreeForSlideOver(NSView& view, bool hide)
{
  assertMainThread("hideTooltipsInSubtreeForSlideOver");
  if (auto adopting = dynamic_cast<HideForSlideOverProtocol*>(&view))
    adopting->hideTooltipForSlideOver(hide);
  // A copy: a tooltip change never edits the tree, but the walk must not depend on it.
  const auto subviews = view.subviews();
  for (const auto& subview : subviews)
    hideTooltipsInSubtreeForSlideOver(*subview, hide);
}
