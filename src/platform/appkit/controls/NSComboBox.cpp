#include "platform/appkit/controls/NSComboBox.h"

#include "platform/appkit/controls/NSTextFieldCell.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/detail/MenuTracking.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// The width of the list button at the trailing end.
constexpr CGFloat buttonWidth = 20;

bool rightToLeft(const NSView& view)
{
  return view.userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
}

NSRect buttonRect(const NSView& view, NSRect bounds)
{
  return rightToLeft(view) ? NSRect{bounds.minX(), bounds.minY(), buttonWidth, bounds.height()}
                           : NSRect{bounds.maxX() - buttonWidth, bounds.minY(), buttonWidth, bounds.height()};
}

// The field's cell with room kept for the list button, which it draws.
class ComboBoxCell : public NSTextFieldCell {
public:
  NSRect titleRect(NSRect forBounds) const override
  {
    NSRect rect = NSTextFieldCell::titleRect(forBounds);
    NSView* view = owningView();
    const bool rtl = view && rightToLeft(*view);
    const CGFloat keep = std::min(buttonWidth, std::max<CGFloat>(0, rect.width()));
    return rtl ? NSRect{rect.minX() + keep, rect.minY(), rect.width() - keep, rect.height()}
               : NSRect{rect.minX(), rect.minY(), rect.width() - keep, rect.height()};
  }

  void draw(NSRect frame, NSView& in) override
  {
    NSTextFieldCell::draw(frame, in);
    const NSRect button = buttonRect(in, frame).insetBy(2, 2);
    if (button.isEmpty())
      return;
    auto fill = isEnabled() ? ControlLook::buttonFill() : ControlLook::dimmed(ControlLook::buttonFill());
    fill->setFill();
    NSBezierPath::bezierPathWithRoundedRect(button, 3, 3).fill();
    auto ink = ControlLook::secondaryText();
    (isEnabled() ? ink : ControlLook::dimmed(ink))->setStroke();
    const CGFloat down = in.isFlipped() ? 1 : -1; // towards the bottom on screen
    NSBezierPath chevron;
    chevron.setLineWidth(1.5);
    chevron.move({button.midX() - 3.5, button.midY() - down * 1.5});
    chevron.line({button.midX(), button.midY() + down * 2});
    chevron.line({button.midX() + 3.5, button.midY() - down * 1.5});
    chevron.stroke();
  }
};

} // namespace

NSComboBox::NSComboBox(NSRect frame) : NSTextField(frame)
{
  auto cell = std::make_shared<ComboBoxCell>();
  cell->setEditable(true);
  cell->setSelectable(true);
  cell->setBezeled(true);
  cell->setDrawsBackground(true);
  cell->setScrollable(true);
  setCell(cell);
}

NSComboBox::NSComboBox(const NSCoder&) : NSComboBox(NSZeroRect) {}

NSComboBox::~NSComboBox() = default;

std::string NSComboBox::text(const std::any& value)
{
  if (auto s = std::any_cast<std::string>(&value))
    return *s;
  if (auto s = std::any_cast<const char*>(&value))
    return *s ? *s : "";
  if (auto n = std::any_cast<int>(&value))
    return std::to_string(*n);
  if (auto n = std::any_cast<long>(&value))
    return std::to_string(*n);
  if (auto n = std::any_cast<double>(&value)) {
    std::ostringstream out;
    out << *n;
    return out.str();
  }
  if (auto a = std::any_cast<NSAttributedString>(&value))
    return a->string();
  return {};
}

std::any NSComboBox::itemObjectValue(long at) const
{
  return at >= 0 && at < numberOfItems() ? items_[std::size_t(at)] : std::any();
}

void NSComboBox::addItem(std::any withObjectValue) { insertItem(std::move(withObjectValue), numberOfItems()); }

void NSComboBox::addItems(const std::vector<std::any>& withObjectValues)
{
  for (const auto& value : withObjectValues)
    addItem(value);
}

void NSComboBox::insertItem(std::any withObjectValue, long at)
{
  assertMainThread("NSComboBox::insertItem");
  at = std::clamp(at, 0L, numberOfItems());
  items_.insert(items_.begin() + at, std::move(withObjectValue));
  if (selected_ >= at)
    ++selected_;
}

void NSComboBox::removeItem(long at)
{
  if (at < 0 || at >= numberOfItems())
    return;
  items_.erase(items_.begin() + at);
  if (selected_ == at)
    selected_ = -1;
  else if (selected_ > at)
    --selected_;
}

void NSComboBox::removeAllItems()
{
  items_.clear();
  selected_ = -1;
}

long NSComboBox::indexOfItem(const std::any& withObjectValue) const
{
  const std::string wanted = text(withObjectValue);
  for (long i = 0; i < numberOfItems(); ++i)
    if (text(items_[std::size_t(i)]) == wanted)
      return i;
  return -1;
}

void NSComboBox::selectItem(long at)
{
  if (at < 0 || at >= numberOfItems()) {
    selected_ = -1;
    return;
  }
  // The text first: an edit in progress hears of it as a change, which clears the selection.
  setStringValue(text(items_[std::size_t(at)]));
  selected_ = at;
}

void NSComboBox::deselectItem(long at)
{
  if (at == selected_)
    selected_ = -1;
}

void NSComboBox::popUpList()
{
  assertMainThread("NSComboBox::popUpList");
  if (!isEnabled() || items_.empty())
    return;
  auto list = std::make_shared<NSMenu>();
  list->setAutoenablesItems(false);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto entry = std::make_shared<NSMenuItem>(text(items_[i]), "");
    entry->setTag(long(i));
    if (long(i) == selected_)
      entry->setState(NSControlStateValue::on);
    list->addItem(entry);
  }
  const NSRect b = bounds();
  const NSPoint below{b.minX(), isFlipped() ? b.maxY() : b.minY()};
  auto chosen = detail::MenuTracking::run({*list, this, below, nullptr});
  if (!chosen || chosen->tag() < 0 || chosen->tag() >= numberOfItems())
    return;
  selectItem(chosen->tag());
  sendAction(action(), target());
}

void NSComboBox::mouseDown(const NSEvent& event)
{
  if (buttonRect(*this, bounds()).contains(convertFrom(event.locationInWindow(), nullptr))) {
    popUpList();
    return;
  }
  NSTextField::mouseDown(event);
}

void NSComboBox::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::downArrow && isEnabled() && !items_.empty()) {
    popUpList();
    return;
  }
  NSTextField::keyDown(event);
}

void NSComboBox::textDidChange(const Notification& notification)
{
  selected_ = -1;
  NSTextField::textDidChange(notification);
}

NSAccessibilityRole NSComboBox::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityComboBoxRole;
}
