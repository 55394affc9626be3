#pragma once

#include "platform/appkit/controls/NSTextField.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

// An entry field with a list of values to pick from.
//   - The list holds object values (texts or numbers), shown as their text. The
//     button at the trailing end, or the Down arrow, opens it as a menu; choosing an
//     entry selects it, puts its text in the field and sends the action.
//   - selectItem(at:) puts the entry's text in the field; -1 clears the selection and
//     leaves the text. Typing clears the selection.
//   - Lookups out of range answer none.
class NSComboBox : public NSTextField {
public:
  explicit NSComboBox(NSRect frame = {});
  explicit NSComboBox(const NSCoder& coder);
  ~NSComboBox() override;

  long numberOfItems() const { return long(items_.size()); }
  // The entry at the index; empty out of range.
  std::any itemObjectValue(long at) const;
  const std::vector<std::any>& objectValues() const { return items_; }
  void addItem(std::any withObjectValue);
  void addItems(const std::vector<std::any>& withObjectValues);
  // An index past the end appends.
  void insertItem(std::any withObjectValue, long at);
  void removeItem(long at);
  void removeAllItems();
  // The first entry whose text is the value's; -1 when none.
  long indexOfItem(const std::any& withObjectValue) const;

  void selectItem(long at);
  void deselectItem(long at);
  long indexOfSelectedItem() const { return selected_; }
  // The selected entry; empty when none.
  std::any objectValueOfSelectedItem() const { return itemObjectValue(selected_); }

  // How many entries the open list shows before it scrolls.
  long numberOfVisibleItems() const { return numberOfVisibleItems_; }
  void setNumberOfVisibleItems(long count) { numberOfVisibleItems_ = count; }

  // Opens the list below the field.
  void popUpList();

  void mouseDown(const NSEvent& event) override;
  void keyDown(const NSEvent& event) override;
  void textDidChange(const Notification& notification) override;

  NSAccessibilityRole accessibilityRole() const override;

  // The text an entry shows.
  static std::string text(const std::any& objectValue);

private:
  std::vector<std::any> items_;
  long selected_ = -1;
  long numberOfVisibleItems_ = 5;
};
