#include "platform/appkit/controls/NSTableRowView.h"

#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTextField.h"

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

namespace {

NSTableView* tableOf(const NSView& row)
{
  auto up = row.superview();
  return dynamic_cast<NSTableView*>(up.get());
}

// The outline and the item a row shows, when it is an outline's.
std::pair<NSOutlineView*, NSOutlineItem> outlineItemOf(const NSTableRowView& row)
{
  auto* outline = dynamic_cast<NSOutlineView*>(tableOf(row));
  if (!outline)
    return {nullptr, nullptr};
  const long index = outline->row(&row);
  return {outline, index >= 0 ? outline->item(index) : nullptr};
}

void collectCellTexts(const NSView& view, std::string& out)
{
  for (const auto& subview : view.subviews()) {
    if (subview->isHidden())
      continue;
    if (auto cell = std::dynamic_pointer_cast<NSTableCellView>(subview); cell && cell->textField()) {
      const std::string text = cell->textField()->stringValue();
      if (!text.empty())
        out += (out.empty() ? "" : " ") + text;
      continue;
    }
    collectCellTexts(*subview, out);
  }
}

} // namespace

NSAccessibilitySubrole NSTableRowView::accessibilitySubrole() const
{
  if (auto subrole = NSView::accessibilitySubrole(); !subrole.empty())
    return subrole;
  return dynamic_cast<NSOutlineView*>(tableOf(*this)) ? NSAccessibilityOutlineRowSubrole : NSAccessibilitySubrole();
}

std::optional<std::string> NSTableRowView::accessibilityLabel() const
{
  if (auto label = explicitAccessibilityLabel())
    return label;
  std::string texts;
  collectCellTexts(*this, texts);
  return texts.empty() ? std::nullopt : std::optional<std::string>(texts);
}

long NSTableRowView::accessibilityIndex() const
{
  auto* table = tableOf(*this);
  return table ? table->row(this) : -1;
}

bool NSTableRowView::isAccessibilityExpandable() const
{
  auto [outline, item] = outlineItemOf(*this);
  return outline && item && outline->isExpandable(item);
}

bool NSTableRowView::isAccessibilityExpanded() const
{
  auto [outline, item] = outlineItemOf(*this);
  return outline && item && outline->isItemExpanded(item);
}

void NSTableRowView::setAccessibilityExpanded(bool expanded)
{
  auto [outline, item] = outlineItemOf(*this);
  if (!outline || !item || !outline->isExpandable(item))
    return;
  if (expanded)
    outline->expandItem(item);
  else
    outline->collapseItem(item);
}

long NSTableRowView::accessibilityDisclosureLevel() const
{
  auto [outline, item] = outlineItemOf(*this);
  return outline && item ? outline->level(item) : 0;
}
