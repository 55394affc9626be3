#include "platform/appkit/controls/NSClipView.h"

#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

NSClipView::NSClipView(NSRect frame) : NSView(frame) {}

NSClipView::NSClipView(const NSCoder&) : NSClipView(NSZeroRect) {}

NSClipView::~NSClipView() = default;

void NSClipView::setDocumentView(std::shared_ptr<NSView> view)
{
  assertMainThread("NSClipView::setDocumentView");
  if (view == documentView_)
    return;
  if (documentView_)
    documentView_->removeFromSuperview(); // clears documentView_
  documentView_ = view;
  if (view) {
    addSubview(view);
    // A new document starts at its origin.
    const NSRect frame = view->frame();
    NSView::setBoundsOrigin(constrainBoundsRect({frame.origin, bounds().size}).origin);
  }
  tellScrollView();
}

void NSClipView::willRemoveSubview(NSView* subview)
{
  if (documentView_.get() == subview) {
    documentView_.reset();
    tellScrollView();
  }
  NSView::willRemoveSubview(subview);
}

bool NSClipView::isFlipped() const { return documentView_ && documentView_->isFlipped(); }

NSRect NSClipView::documentRect() const
{
  const NSRect visible = bounds();
  if (!documentView_)
    return visible;
  const NSRect frame = documentView_->frame();
  return {frame.origin, {std::max(frame.width(), visible.width()), std::max(frame.height(), visible.height())}};
}

NSRect NSClipView::constrainBoundsRect(NSRect proposed) const
{
  if (!documentView_)
    return proposed;
  const NSRect document = documentRect();
  auto clamp = [](CGFloat origin, CGFloat extent, CGFloat min, CGFloat max) {
    return std::max(min, std::min(origin, max - extent));
  };
  proposed.origin.x = clamp(proposed.origin.x, proposed.width(), document.minX(), document.maxX());
  proposed.origin.y = clamp(proposed.origin.y, proposed.height(), document.minY(), document.maxY());
  return proposed;
}

NSRect NSClipView::documentVisibleRect() const
{
  if (!documentView_)
    return NSZeroRect;
  const NSRect shown = bounds().intersection(documentView_->frame());
  return documentView_->convertFrom(shown, this);
}

void NSClipView::scrollTo(NSPoint newOrigin)
{
  assertMainThread("NSClipView::scrollTo");
  const NSPoint origin = constrainBoundsRect({newOrigin, bounds().size}).origin;
  if (origin == bounds().origin)
    return;
  auto keep = weak_from_this().lock(); // an observer of the bounds may drop the view
  NSView::setBoundsOrigin(origin);
  tellScrollView();
}

void NSClipView::reconstrain()
{
  const NSPoint origin = constrainBoundsRect(bounds()).origin;
  if (origin != bounds().origin)
    NSView::setBoundsOrigin(origin);
  tellScrollView();
}

void NSClipView::tellScrollView()
{
  if (auto* scrollView = dynamic_cast<NSScrollView*>(superview().get());
      scrollView && scrollView->contentView().get() == this)
    scrollView->clipViewDidScroll();
}

void NSClipView::subviewFrameDidChange(NSView& subview)
{
  if (&subview == documentView_.get())
    reconstrain();
}

void NSClipView::setFrame(NSRect frame)
{
  const NSSize oldSize = this->frame().size;
  NSView::setFrame(frame);
  if (frame.size != oldSize)
    reconstrain();
}

void NSClipView::setDrawsBackground(bool draws)
{
  drawsBackground_ = draws;
  setNeedsDisplay(true);
}

std::shared_ptr<NSColor> NSClipView::backgroundColor() const
{
  return backgroundColor_ ? backgroundColor_ : NSColor::controlBackgroundColor();
}

void NSClipView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  setNeedsDisplay(true);
}

void NSClipView::draw(NSRect)
{
  if (!drawsBackground_)
    return;
  backgroundColor()->setFill();
  NSBezierPath::bezierPathWithRect(bounds()).fill();
}
