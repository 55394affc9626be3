#include "platform/appkit/controls/NSTableRowView.h"

#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"

NSTableRowView::NSTableRowView(NSRect frame) : NSView(frame) {}

void NSTableRowView::setSelected(bool selected)
{
  if (selected_ == selected)
    return;
  selected_ = selected;
  setNeedsDisplay(true);
}

void NSTableRowView::setEmphasized(bool emphasized)
{
  if (emphasized_ == emphasized)
    return;
  emphasized_ = emphasized;
  setNeedsDisplay(true);
}

void NSTableRowView::setDrawsSelection(bool draws)
{
  drawsSelection_ = draws;
  setNeedsDisplay(true);
}

void NSTableRowView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  setNeedsDisplay(true);
}

void NSTableRowView::prepareForReuse()
{
  setSelected(false);
  setEmphasized(false);
  setAlphaValue(1);
  backgroundColor_ = nullptr;
}

void NSTableRowView::draw(NSRect)
{
  if (backgroundColor_) {
    backgroundColor_->setFill();
    NSBezierPath::bezierPathWithRect(bounds()).fill();
  }
  if (selected_ && drawsSelection_) {
    ControlLook::rowSelection(emphasized_)->setFill();
    NSBezierPath::bezierPathWithRoundedRect(bounds().insetBy(4, 0), 4, 4).fill();
  }
}

NSAccessibilityRole NSTableRowView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityRowRole;
}
