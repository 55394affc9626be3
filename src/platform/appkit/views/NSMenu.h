#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <string>
#include <vector>

class NSEvent;
class NSView;

// A list of menu items, shown as a context menu, from a pop-up button or (later) in
// the menu bar. An item belongs to one menu at a time: adding it elsewhere takes it
// out of the first.
//
// Validation (update(), run when the menu opens and for a submenu when it opens): in a
// menu that auto-enables its items, each item's target is its own, else the first
// object of the action chain that answers its action (NSApplication's
// targetForAction). No target: disabled. A target that does not validate (a
// responder whose validateMenuItem answers none, or an object that is no responder):
// enabled. Otherwise its validateMenuItem decides, and may change the title, state
// and hidden flag. An item without an action is enabled when it has a submenu (in a
// pop-up button's menu it sends the button's action and is always enabled).
// Separators are never enabled. Choosing an item sends its action through the same
// chain, so what validated an item also performs it.
class NSMenu : public NSObject {
public:
  explicit NSMenu(std::string title = {});
  ~NSMenu() override;

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::vector<std::shared_ptr<NSMenuItem>>& items() const { return items_; }
  long numberOfItems() const { return long(items_.size()); }

  void addItem(const std::shared_ptr<NSMenuItem>& item);
  // addItem(withTitle:action:keyEquivalent:): answers the new item.
  std::shared_ptr<NSMenuItem> addItem(std::string title, std::string action, std::string keyEquivalent);
  // An index past the end appends; a negative one inserts first.
  void insertItem(const std::shared_ptr<NSMenuItem>& item, long at);
  void removeItem(const std::shared_ptr<NSMenuItem>& item);
  void removeItem(long at);
  void removeAllItems();
  // None out of range, or when no item matches.
  std::shared_ptr<NSMenuItem> item(long at) const;
  std::shared_ptr<NSMenuItem> item(const std::string& withTitle) const;
  std::shared_ptr<NSMenuItem> itemWithTag(long tag) const;
  // index(of:): -1 when the item is not in this menu.
  long index(const NSMenuItem* of) const;
  long indexOfItem(const std::string& withTitle) const;

  bool autoenablesItems() const { return autoenablesItems_; }
  void setAutoenablesItems(bool autoenables) { autoenablesItems_ = autoenables; }
  // The menu whose item opens this one, or none.
  std::shared_ptr<NSMenu> supermenu() const { return supermenu_.lock(); }
  // Validates the items (see above) when the menu auto-enables them.
  void update();

  // Shows the menu at the event's location in the view and, when the user chooses an
  // item, sends its action. The view hears willOpenMenu and didCloseMenu around it.
  // Live the menu is a desktop popup; under test its answer is scripted (MenuScripts).
  static void popUpContextMenu(const std::shared_ptr<NSMenu>& menu, const NSEvent& event,
                               const std::shared_ptr<NSView>& view);
  // Shows the menu with its top left at `at` (the view's coordinates; screen
  // coordinates without a view) and sends the chosen item's action. True when an item
  // was chosen. The positioning item is the one to show under the pointer; the
  // desktop's menus open below the point whatever it is.
  bool popUp(const std::shared_ptr<NSMenuItem>& positioning, NSPoint at, const std::shared_ptr<NSView>& in);

  // Sends a chosen item's action: to its target, else along the action chain. False
  // when nothing took it (a disabled or separator item is never performed).
  static bool performAction(const std::shared_ptr<NSMenuItem>& item);

private:
  friend class NSMenuItem;
  friend class NSPopUpButton;

  void adopt(const std::shared_ptr<NSMenuItem>& item);
  void release(NSMenuItem& item);
  static void validate(NSMenuItem& item, bool actionlessItemsSendOwnerAction);

  std::string title_;
  std::vector<std::shared_ptr<NSMenuItem>> items_;
  bool autoenablesItems_ = true;
  // A pop-up button's menu: its items without an action send the button's.
  bool ownedByPopUpButton_ = false;
  std::weak_ptr<NSMenu> supermenu_;
};
