#include "core/mac/ui/views/DragAndDropView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/DragAndDropViewProtocol.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/views/NSPasteboard.h"
#include "platform/foundation/DispatchQueue.h"

DragAndDropView::DragAndDropView(NSRect frame) : BasicView(frame) {}

DragAndDropView::DragAndDropView(const NSCoder& coder) : BasicView(coder) {}

bool DragAndDropView::shouldAcceptDrag(NSDraggingInfo& info) const
{
  if (dragAndDropDisabled_ || !dragAndDropDelegate())
    return false;
  const auto& pasteboard = info.draggingPasteboard();
  return pasteboard && pasteboard->canReadURLs(false, filteringOptions_.at(urlReadingContentsConformToTypesKey));
}

// The dimming follows the flag where it changes rather than inside drawing, so that
// painting never changes how the view is composited.
void DragAndDropView::setReceivingDrag(bool receiving)
{
  isReceivingDrag_ = receiving;
  setAlphaValue(receiving ? 0.3 : 1.0);
  setNeedsDisplay(true);
}

void DragAndDropView::awakeFromNib()
{
  DispatchQueue::main().async([weakSelf = weak_from_this()] {
    if (auto self = std::static_pointer_cast<DragAndDropView>(weakSelf.lock()))
      self->registerForDraggedTypes({NSPasteboardType::URL});
  });
}

NSDragOperation DragAndDropView::draggingEntered(NSDraggingInfo& info)
{
  setReceivingDrag(shouldAcceptDrag(info));
  return isReceivingDrag_ ? NSDragOperation::copy : NSDragOperation::none;
}

void DragAndDropView::draggingExited(NSDraggingInfo*) { setReceivingDrag(false); }

bool DragAndDropView::prepareForDragOperation(NSDraggingInfo& info) { return shouldAcceptDrag(info); }

bool DragAndDropView::performDragOperation(NSDraggingInfo& info)
{
  setReceivingDrag(false);
  const auto& pasteboard = info.draggingPasteboard();
  if (!pasteboard)
    return false;
  std::vector<URL> urls;
  for (const auto& text : pasteboard->readURLs(false, filteringOptions_.at(urlReadingContentsConformToTypesKey)))
    if (auto url = URL::parse(text))
      urls.push_back(*url);
  if (urls.empty())
    return false;
  if (auto delegate = dragAndDropDelegate())
    delegate->processURLs(urls);
  return true;
}

void DragAndDropView::draw(NSRect)
{
  updateLayer();
  backgroundColor()->set();
  auto context = NSGraphicsContext::current();
  NSRectFillUsingOperation(bounds(), context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
  if (isReceivingDrag_) {
    paletteUnselectedButton()->set();
    auto outline = NSBezierPath::bezierPathWithRect(frame());
    outline.setLineWidth(10);
    outline.stroke();
  }
}
