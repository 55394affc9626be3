#include "platform/appkit/controls/NSPopUpButton.h"

#include "platform/appkit/controls/detail/CellDrawing.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/detail/MenuTracking.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for the arrows at the trailing end, and the title's inset at the leading one.
constexpr CGFloat arrowArea = 22;
constexpr CGFloat titleInset = 9;

// Draws the title left-aligned beside two small chevrons, one up and one down.
class PopUpCell : public NSButtonCell {
public:
  PopUpCell() { setBezelStyle(NSBezelStyle::rounded); }

  void drawInterior(NSRect frame, NSView& in) override
  {
    const bool rtl = in.userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
    const NSRect text = rtl ? NSRect{frame.minX() + arrowArea, frame.minY(), frame.width() - arrowArea - titleInset,
                                     frame.height()}
                            : NSRect{frame.minX() + titleInset, frame.minY(), frame.width() - arrowArea - titleInset,
                                     frame.height()};
    NSAttributedString title = shownTitle();
    if (title.length() > 0)
      drawTitle(title, text, in);

    auto color = ControlLook::secondaryText();
    (isEnabled() ? color : ControlLook::dimmed(color))->setStroke();
    const CGFloat x = rtl ? frame.minX() + arrowArea / 2 : frame.maxX() - arrowArea / 2;
    const CGFloat y = frame.midY();
    const CGFloat up = in.isFlipped() ? -1 : 1; // towards the top on screen
    for (const CGFloat side : {1.0, -1.0}) {
      NSBezierPath chevron;
      chevron.setLineWidth(1.5);
      chevron.move({x - 3.5, y + side * up * 2});
      chevron.line({x, y + side * up * 5});
      chevron.line({x + 3.5, y + side * up * 2});
      chevron.stroke();
    }
  }

  // The item's attributed title as it stands; a plain one in the cell's font, left-aligned.
  NSAttributedString shownTitle() const
  {
    if (attributed)
      return *attributed;
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setAlignment(NSTextAlignment::natural);
    style->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    NSAttributedString plain(title(), {{NSAttributedString::Key::font, font()},
                                       {NSAttributedString::Key::foregroundColor, defaultTextColor()},
                                       {NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)}});
    return isEnabled() ? plain : CellDrawing::dimmed(plain);
  }

  std::optional<NSAttributedString> attributed;
};

} // namespace

NSPopUpButton::NSPopUpButton(NSRect frame, bool pullsDown) : NSButton(frame), pullsDown_(pullsDown)
{
  setCell(std::make_shared<PopUpCell>());
  ownMenu(std::make_shared<NSMenu>());
}

NSPopUpButton::NSPopUpButton(const NSCoder&) : NSPopUpButton(NSZeroRect) {}

NSPopUpButton::~NSPopUpButton() = default;

void NSPopUpButton::ownMenu(const std::shared_ptr<NSMenu>& menu)
{
  if (auto old = this->menu())
    old->ownedByPopUpButton_ = false;
  if (menu)
    menu->ownedByPopUpButton_ = true;
  NSButton::setMenu(menu);
}

void NSPopUpButton::setMenu(std::shared_ptr<NSMenu> menu)
{
  ownMenu(menu ? menu : std::make_shared<NSMenu>());
  selected_.reset();
  cleared_ = false;
  synchronizeTitleAndSelectedItem();
}

std::shared_ptr<NSMenu> NSPopUpButton::menuForEvent(const NSEvent&) { return nullptr; }

void NSPopUpButton::setPullsDown(bool pullsDown)
{
  pullsDown_ = pullsDown;
  synchronizeTitleAndSelectedItem();
}

bool NSPopUpButton::autoenablesItems() const { return menu()->autoenablesItems(); }

void NSPopUpButton::setAutoenablesItems(bool autoenables) { menu()->setAutoenablesItems(autoenables); }

// Items

std::vector<std::shared_ptr<NSMenuItem>> NSPopUpButton::itemArray() const { return menu()->items(); }

long NSPopUpButton::numberOfItems() const { return menu()->numberOfItems(); }

std::vector<std::string> NSPopUpButton::itemTitles() const
{
  std::vector<std::string> titles;
  for (const auto& item : menu()->items())
    titles.push_back(item->title());
  return titles;
}

void NSPopUpButton::addItem(const std::string& withTitle) { insertItem(withTitle, numberOfItems()); }

void NSPopUpButton::addItems(const std::vector<std::string>& withTitles)
{
  for (const auto& title : withTitles)
    addItem(title);
}

void NSPopUpButton::insertItem(const std::string& withTitle, long at)
{
  assertMainThread("NSPopUpButton::insertItem");
  auto menu = this->menu();
  if (auto existing = menu->item(withTitle)) {
    const long index = menu->index(existing.get());
    menu->removeItem(existing);
    if (index < at)
      --at;
  }
  menu->insertItem(std::make_shared<NSMenuItem>(withTitle, ""), at);
  synchronizeTitleAndSelectedItem();
}

void NSPopUpButton::removeItem(long at)
{
  menu()->removeItem(at);
  synchronizeTitleAndSelectedItem();
}

void NSPopUpButton::removeAllItems()
{
  menu()->removeAllItems();
  selected_.reset();
  cleared_ = false;
  synchronizeTitleAndSelectedItem();
}

std::shared_ptr<NSMenuItem> NSPopUpButton::item(long at) const { return menu()->item(at); }

std::shared_ptr<NSMenuItem> NSPopUpButton::item(const std::string& withTitle) const { return menu()->item(withTitle); }

long NSPopUpButton::indexOfItem(const std::string& withTitle) const { return menu()->indexOfItem(withTitle); }

long NSPopUpButton::indexOfItem(const std::shared_ptr<NSMenuItem>& item) const { return menu()->index(item.get()); }

// Selection

void NSPopUpButton::markSelected(const std::shared_ptr<NSMenuItem>& item)
{
  cleared_ = item == nullptr;
  // The selected item of a pop-up is shown on in its menu.
  if (!pullsDown_) {
    if (auto previous = selected_.lock(); previous && previous != item)
      previous->setState(NSControlStateValue::off);
    if (item)
      item->setState(NSControlStateValue::on);
  }
  selected_ = item;
  synchronizeTitleAndSelectedItem();
}

void NSPopUpButton::select(const std::shared_ptr<NSMenuItem>& item)
{
  markSelected(item && item->menu() == menu() ? item : nullptr);
}

void NSPopUpButton::selectItem(long at) { select(item(at)); }

void NSPopUpButton::selectItem(const std::string& withTitle) { select(withTitle.empty() ? nullptr : item(withTitle)); }

std::shared_ptr<NSMenuItem> NSPopUpButton::selectedItem() const
{
  auto item = selected_.lock();
  if (item && item->menu() == menu())
    return item;
  if (pullsDown_ || cleared_)
    return nullptr;
  // Nothing chosen yet, or the chosen item left the menu: the first item.
  for (const auto& candidate : menu()->items())
    if (!candidate->isSeparatorItem())
      return candidate;
  return nullptr;
}

long NSPopUpButton::indexOfSelectedItem() const
{
  auto item = selectedItem();
  return item ? menu()->index(item.get()) : -1;
}

std::optional<std::string> NSPopUpButton::titleOfSelectedItem() const
{
  auto item = selectedItem();
  return item ? std::optional(item->title()) : std::nullopt;
}

void NSPopUpButton::synchronizeTitleAndSelectedItem()
{
  if (showSelection())
    setNeedsDisplay(true);
}

bool NSPopUpButton::showSelection()
{
  // Mark the item a pop-up falls back to as the selected one.
  if (auto item = selectedItem(); item && item != selected_.lock()) {
    if (auto previous = selected_.lock())
      previous->setState(NSControlStateValue::off);
    item->setState(NSControlStateValue::on);
    selected_ = item;
  }
  auto shown = pullsDown_ ? item(0) : selectedItem();
  auto& cell = static_cast<PopUpCell&>(*buttonCell());
  std::optional<NSAttributedString> attributed = shown ? shown->attributedTitle() : std::nullopt;
  const std::string title = shown ? shown->title() : std::string();
  const bool changed = title != cell.title() || shown != shownItem_.lock() || attributed.has_value() ||
                       cell.attributed.has_value();
  shownItem_ = shown;
  cell.attributed = std::move(attributed);
  if (cell.title() != title)
    cell.setTitle(title);
  return changed;
}

// Showing the menu

void NSPopUpButton::showMenu(const NSEvent* event)
{
  auto menu = this->menu();
  if (!isEnabled() || !menu)
    return;
  auto self = std::static_pointer_cast<NSPopUpButton>(shared_from_this());
  synchronizeTitleAndSelectedItem();
  // A pull-down's first item is its title, not a choice.
  auto titleItem = pullsDown_ ? item(0) : nullptr;
  const bool titleWasHidden = titleItem && titleItem->isHidden();
  if (titleItem)
    titleItem->setHidden(true);
  highlight(true);
  willOpenMenu(*menu, event);
  const NSRect b = bounds();
  const NSPoint below{b.minX(), isFlipped() ? b.maxY() : b.minY()};
  auto chosen = detail::MenuTracking::run({*menu, this, below, pullsDown_ ? nullptr : selectedItem().get()});
  didCloseMenu(*menu, event);
  highlight(false);
  if (titleItem)
    titleItem->setHidden(titleWasHidden);
  if (!chosen || !chosen->isEnabled() || chosen->isSeparatorItem())
    return;
  if (!pullsDown_)
    select(chosen);
  if (!chosen->action().empty())
    NSMenu::performAction(chosen);
  else
    sendAction(action(), target());
}

void NSPopUpButton::performClick(const std::any&) { showMenu(NSEvent::currentEvent()); }

void NSPopUpButton::mouseDown(const NSEvent& event)
{
  if (isEnabled())
    showMenu(&event);
}

void NSPopUpButton::keyDown(const NSEvent& event)
{
  const auto code = event.keyCode();
  if (isEnabled() && (code == NSKeyCode::space || code == NSKeyCode::downArrow || code == NSKeyCode::upArrow) &&
      !event.isARepeat()) {
    showMenu(&event);
    return;
  }
  NSControl::keyDown(event);
}

void NSPopUpButton::keyUp(const NSEvent& event) { NSControl::keyUp(event); }

void NSPopUpButton::draw(NSRect dirtyRect)
{
  // Changes made to the menu directly show now; asking for another display from
  // inside drawing would draw again without end.
  showSelection();
  NSButton::draw(dirtyRect);
}

NSSize NSPopUpButton::intrinsicContentSize() const
{
  // Wide enough for the widest item.
  CGFloat widest = 0;
  auto font = this->font();
  for (const auto& item : menu()->items()) {
    if (item->isSeparatorItem())
      continue;
    const NSAttributedString title = item->attributedTitle() ? *item->attributedTitle()
                                                             : NSAttributedString(item->title(), {{NSAttributedString::Key::font, font}});
    widest = std::max(widest, std::ceil(title.size().width));
  }
  return {titleInset + widest + 2 * ControlLook::textPadding + arrowArea, ControlLook::buttonHeight};
}

// Accessibility

NSAccessibilityRole NSPopUpButton::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return pullsDown_ ? NSAccessibilityMenuButtonRole : NSAccessibilityPopUpButtonRole;
}

std::optional<std::string> NSPopUpButton::accessibilityLabel() const { return explicitAccessibilityLabel(); }

std::any NSPopUpButton::accessibilityValue() const
{
  if (explicitAccessibilityValue().has_value())
    return explicitAccessibilityValue();
  auto shown = pullsDown_ ? item(0) : selectedItem();
  return shown ? std::any(shown->title()) : std::any();
}
