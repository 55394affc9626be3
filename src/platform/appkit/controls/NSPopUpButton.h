#pragma once

#include "platform/appkit/controls/NSButton.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSMenu;
class NSMenuItem;

// A button that shows one of the items of its menu and opens the menu to choose
// another.
//   - A click, Space or performClick opens the menu below the button (willOpenMenu and
//     didCloseMenu around it). Choosing an item selects it (not in a pull-down) and
//     sends the item's action when it has one, else the button's action with the
//     button as sender.
//   - A pop-up shows the selected item's title (attributed when the item's is) and
//     marks the item on. Until an item is chosen, and when the chosen one leaves the
//     menu, its first item stands selected; once the selection is cleared on purpose
//     it shows nothing until an item is selected or the items are replaced. A pull-down always
//     shows its first item, which its menu leaves out.
//   - The items are the menu's: changes made to the menu directly show at the next
//     drawing. Items without an action are enabled; with autoenablesItems off every
//     item's isEnabled stands.
//   - Accessibility: a pop-up button (a menu button when pulling down) whose value is
//     the title shown.
class NSPopUpButton : public NSButton {
public:
  explicit NSPopUpButton(NSRect frame = {}, bool pullsDown = false);
  explicit NSPopUpButton(const NSCoder& coder);
  ~NSPopUpButton() override;

  bool pullsDown() const { return pullsDown_; }
  void setPullsDown(bool pullsDown);
  // Replacing the menu keeps no selection.
  void setMenu(std::shared_ptr<NSMenu> menu) override;
  // A right click does not show the button's menu as a context menu.
  std::shared_ptr<NSMenu> menuForEvent(const NSEvent& event) override;
  bool autoenablesItems() const;
  void setAutoenablesItems(bool autoenables);

  std::vector<std::shared_ptr<NSMenuItem>> itemArray() const;
  long numberOfItems() const;
  std::vector<std::string> itemTitles() const;
  // An item of the same title already there is removed first, as on the platform.
  void addItem(const std::string& withTitle);
  void addItems(const std::vector<std::string>& withTitles);
  void insertItem(const std::string& withTitle, long at);
  void removeItem(long at);
  void removeAllItems();
  std::shared_ptr<NSMenuItem> item(long at) const;
  std::shared_ptr<NSMenuItem> item(const std::string& withTitle) const;
  long indexOfItem(const std::string& withTitle) const;
  long indexOfItem(const std::shared_ptr<NSMenuItem>& item) const;

  // Selecting none (index -1, a title that no item has, a null item) clears the
  // selection.
  void selectItem(long at);
  void selectItem(const std::string& withTitle);
  void select(const std::shared_ptr<NSMenuItem>& item);
  long indexOfSelectedItem() const;
  std::shared_ptr<NSMenuItem> selectedItem() const;
  std::optional<std::string> titleOfSelectedItem() const;
  // Shows the selected item's title (the first item's in a pull-down).
  void synchronizeTitleAndSelectedItem();

  void performClick(const std::any& sender) override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent&) override {}
  void mouseUp(const NSEvent&) override {}
  void keyDown(const NSEvent& event) override;
  void keyUp(const NSEvent& event) override;
  void draw(NSRect dirtyRect) override;
  NSSize intrinsicContentSize() const override;

  NSAccessibilityRole accessibilityRole() const override;
  std::optional<std::string> accessibilityLabel() const override;
  std::any accessibilityValue() const override;

private:
  void ownMenu(const std::shared_ptr<NSMenu>& menu);
  // Opens the menu and handles the choice.
  void showMenu(const NSEvent* event);
  void markSelected(const std::shared_ptr<NSMenuItem>& item);
  // Puts the shown item's title in the cell; true when what shows may have changed.
  bool showSelection();

  bool pullsDown_ = false;
  std::weak_ptr<NSMenuItem> selected_;
  std::weak_ptr<NSMenuItem> shownItem_;
  // The selection was cleared on purpose: no first item stands in.
  bool cleared_ = false;
};
