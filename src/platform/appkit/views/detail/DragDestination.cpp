#include "platform/appkit/views/detail/DragDestination.h"

#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/ViewImpl.h"

#include <algorithm>

namespace detail {

namespace {

bool offersAny(const std::vector<std::string>& offered, const std::vector<std::string>& registered)
{
  return std::any_of(registered.begin(), registered.end(), [&](const std::string& type) {
    return std::find(offered.begin(), offered.end(), type) != offered.end();
  });
}

// Views that did not register (labels, image wells) do not hide the ones below them.
NSView* deepestRegistered(NSView& view, NSPoint windowPoint, const std::vector<std::string>& offered)
{
  if (view.isHidden() || !view.bounds().contains(view.convertFrom(windowPoint, nullptr)))
    return nullptr;
  const auto& subviews = view.subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
    if (NSView* found = deepestRegistered(**it, windowPoint, offered))
      return found;
  return offersAny(offered, view.registeredDraggedTypes()) ? &view : nullptr;
}

} // namespace

std::shared_ptr<NSView> DragDestination::destinationAt(NSDraggingInfo& info) const
{
  auto content = window_.contentView();
  const auto& pasteboard = info.draggingPasteboard();
  if (!content || !pasteboard)
    return nullptr;
  NSView* found = deepestRegistered(*content, info.draggingLocation(), pasteboard->types());
  return found ? std::static_pointer_cast<NSView>(found->shared_from_this()) : nullptr;
}

NSDragOperation DragDestination::moved(NSDraggingInfo& info)
{
  auto target = destinationAt(info);
  auto current = target_.lock();
  if (target == current) {
    if (current)
      operation_ = current->draggingUpdated(info);
  } else {
    if (current)
      current->draggingExited(&info);
    target_ = target;
    operation_ = target ? target->draggingEntered(info) : NSDragOperation::none;
  }
  if (target)
    target->impl_->dragOperation = operation_;
  return operation_;
}

void DragDestination::exited(NSDraggingInfo& info)
{
  if (auto current = target_.lock())
    current->draggingExited(&info);
  end();
}

bool DragDestination::dropped(NSDraggingInfo& info)
{
  auto target = target_.lock();
  const NSDragOperation operation = operation_;
  end();
  if (!target)
    return false;
  if (operation == NSDragOperation::none) {
    target->draggingExited(&info);
    return false;
  }
  if (!target->prepareForDragOperation(info) || !target->performDragOperation(info))
    return false;
  target->concludeDragOperation(&info);
  return true;
}

void DragDestination::end()
{
  if (auto current = target_.lock())
    current->impl_->dragOperation = NSDragOperation::none;
  target_.reset();
  operation_ = NSDragOperation::none;
}

} // namespace detail
