#include "platform/appkit/views/NSMenu.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSResponder.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/ActionChain.h"
#include "platform/appkit/views/detail/MenuTracking.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>

// NSMenuItem

NSMenuItem::~NSMenuItem() = default;

std::shared_ptr<NSMenuItem> NSMenuItem::separator()
{
  auto item = std::make_shared<NSMenuItem>();
  item->separator_ = true;
  item->enabled_ = false;
  return item;
}

void NSMenuItem::setTitle(std::string title)
{
  title_ = std::move(title);
  attributedTitle_.reset();
}

void NSMenuItem::setAttributedTitle(std::optional<NSAttributedString> title)
{
  if (title)
    title_ = title->string();
  attributedTitle_ = std::move(title);
}

void NSMenuItem::setSubmenu(std::shared_ptr<NSMenu> submenu)
{
  if (submenu_ == submenu)
    return;
  if (submenu_)
    submenu_->supermenu_.reset();
  submenu_ = std::move(submenu);
  if (submenu_)
    submenu_->supermenu_ = menu_;
}

// NSMenu

NSMenu::NSMenu(std::string title) : title_(std::move(title)) {}

NSMenu::~NSMenu()
{
  for (auto& item : items_)
    item->menu_.reset();
}

void NSMenu::adopt(const std::shared_ptr<NSMenuItem>& item)
{
  if (auto previous = item->menu_.lock())
    previous->release(*item);
  item->menu_ = std::static_pointer_cast<NSMenu>(weak_from_this().lock());
  if (item->submenu_)
    item->submenu_->supermenu_ = item->menu_;
}

void NSMenu::release(NSMenuItem& item)
{
  std::erase_if(items_, [&](const auto& held) { return held.get() == &item; });
  item.menu_.reset();
}

void NSMenu::addItem(const std::shared_ptr<NSMenuItem>& item) { insertItem(item, numberOfItems()); }

std::shared_ptr<NSMenuItem> NSMenu::addItem(std::string title, std::string action, std::string keyEquivalent)
{
  auto item = std::make_shared<NSMenuItem>(std::move(title), std::move(action), std::move(keyEquivalent));
  addItem(item);
  return item;
}

void NSMenu::insertItem(const std::shared_ptr<NSMenuItem>& item, long at)
{
  assertMainThread("NSMenu::insertItem");
  if (!item)
    return;
  adopt(item);
  at = std::clamp(at, 0L, numberOfItems());
  items_.insert(items_.begin() + at, item);
}

void NSMenu::removeItem(const std::shared_ptr<NSMenuItem>& item)
{
  if (item && item->menu_.lock().get() == this)
    release(*item);
  else if (item)
    std::erase(items_, item);
}

void NSMenu::removeItem(long at)
{
  if (auto found = item(at))
    removeItem(found);
}

void NSMenu::removeAllItems()
{
  auto removed = std::move(items_);
  items_.clear();
  for (auto& item : removed)
    item->menu_.reset();
}

std::shared_ptr<NSMenuItem> NSMenu::item(long at) const
{
  return at >= 0 && at < numberOfItems() ? items_[std::size_t(at)] : nullptr;
}

std::shared_ptr<NSMenuItem> NSMenu::item(const std::string& withTitle) const
{
  auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i->title() == withTitle; });
  return found == items_.end() ? nullptr : *found;
}

std::shared_ptr<NSMenuItem> NSMenu::itemWithTag(long tag) const
{
  auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i->tag() == tag; });
  return found == items_.end() ? nullptr : *found;
}

long NSMenu::index(const NSMenuItem* of) const
{
  auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == of; });
  return found == items_.end() ? -1 : long(found - items_.begin());
}

long NSMenu::indexOfItem(const std::string& withTitle) const
{
  auto found = item(withTitle);
  return found ? index(found.get()) : -1;
}

void NSMenu::validate(NSMenuItem& item, bool actionlessItemsSendOwnerAction)
{
  if (item.isSeparatorItem()) {
    item.setEnabled(false);
    return;
  }
  if (item.action().empty()) {
    item.setEnabled(item.hasSubmenu() || actionlessItemsSendOwnerAction);
    return;
  }
  auto target = detail::ActionChain::target(item.action(), item.target());
  if (!target) {
    item.setEnabled(false);
    return;
  }
  auto* responder = dynamic_cast<NSResponder*>(target.get());
  const std::optional<bool> answer = responder ? responder->validateMenuItem(item) : std::nullopt;
  item.setEnabled(answer.value_or(true));
}

void NSMenu::update()
{
  assertMainThread("NSMenu::update");
  if (!autoenablesItems_)
    return;
  // A validator may change the menu it validates (fill a submenu, remove an item).
  const auto items = items_;
  for (const auto& item : items)
    if (item->menu_.lock().get() == this)
      validate(*item, ownedByPopUpButton_);
}

bool NSMenu::performAction(const std::shared_ptr<NSMenuItem>& item)
{
  assertMainThread("NSMenu::performAction");
  if (!item || item->isSeparatorItem() || !item->isEnabled() || item->action().empty())
    return false;
  return detail::ActionChain::send(item->action(), item->target(), std::any(std::shared_ptr<NSObject>(item)));
}

void NSMenu::popUpContextMenu(const std::shared_ptr<NSMenu>& menu, const NSEvent& event,
                              const std::shared_ptr<NSView>& view)
{
  assertMainThread("NSMenu::popUpContextMenu");
  if (!menu || !view)
    return;
  view->willOpenMenu(*menu, &event);
  const NSPoint location = view->convertFrom(event.locationInWindow(), nullptr);
  auto chosen = detail::MenuTracking::run({*menu, view.get(), location, nullptr});
  view->didCloseMenu(*menu, &event);
  if (chosen)
    performAction(chosen);
}

bool NSMenu::popUp(const std::shared_ptr<NSMenuItem>& positioning, NSPoint at, const std::shared_ptr<NSView>& in)
{
  assertMainThread("NSMenu::popUp");
  auto chosen = detail::MenuTracking::run({*this, in.get(), at, positioning.get()});
  if (!chosen)
    return false;
  performAction(chosen);
  return true;
}

// The context menus of views

std::shared_ptr<NSMenu> NSView::menuForEvent(const NSEvent&) { return menu(); }

void NSView::willOpenMenu(NSMenu&, const NSEvent*) {}

void NSView::didCloseMenu(NSMenu&, const NSEvent*) {}

void NSView::rightMouseDown(const NSEvent& event)
{
  if (auto menu = menuForEvent(event)) {
    NSMenu::popUpContextMenu(menu, event, std::static_pointer_cast<NSView>(shared_from_this()));
    return;
  }
  NSResponder::rightMouseDown(event);
}
