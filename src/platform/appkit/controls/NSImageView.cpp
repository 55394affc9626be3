#include "platform/appkit/controls/NSImageView.h"

#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/TestHooks.h"

namespace {

std::function<void(NSImageView&, bool)>& hiddenHook()
{
  static auto& hook = TestHooks::clearedBeforeEachTest(*new std::function<void(NSImageView&, bool)>);
  return hook;
}

} // namespace

NSImageView::NSImageView(NSRect frame) : NSControl(frame, std::make_shared<NSImageCell>())
{
  imageCell_ = std::static_pointer_cast<NSImageCell>(cell());
}

NSImageView::NSImageView(const NSCoder&) : NSImageView(NSZeroRect) {}

void NSImageView::setCell(std::shared_ptr<NSCell> cell)
{
  auto imageCell = std::dynamic_pointer_cast<NSImageCell>(cell);
  if (!imageCell)
    return;
  imageCell_ = imageCell;
  NSControl::setCell(std::move(cell));
}

void NSImageView::setContentTintColor(std::shared_ptr<NSColor> color)
{
  contentTintColor_ = std::move(color);
  setNeedsDisplay(true);
}

void NSImageView::setHiddenHook(std::function<void(NSImageView&, bool)> hook) { hiddenHook() = std::move(hook); }

void NSImageView::setHidden(bool hidden)
{
  const bool changed = hidden != isHidden();
  NSControl::setHidden(hidden);
  if (changed && hiddenHook())
    hiddenHook()(*this, hidden);
}

NSAccessibilityRole NSImageView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityImageRole;
}

std::optional<std::string> NSImageView::accessibilityLabel() const
{
  if (auto label = explicitAccessibilityLabel())
    return label;
  if (auto picture = image(); picture && !picture->accessibilityDescription().empty())
    return picture->accessibilityDescription();
  return std::nullopt;
}
