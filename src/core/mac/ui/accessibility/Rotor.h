#pragma once

#include "core/mac/ui/views/SimpleStack.h"
#include "platform/appkit/accessibility/NSAccessibilityCustomRotor.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <string>
#include <vector>

class BasicButton;
class NSTextField;
class NSView;
class NSWindow;

// One group of the controls that the custom rotors list, by kind. Each list keeps the
// order of filing and holds an item once; the group keeps its items alive.
class RotorItemGroup : public NSObject {
public:
  const std::vector<std::shared_ptr<NSView>>& headingItems() const { return headingItems_; }
  const std::vector<std::shared_ptr<NSTextField>>& textFieldItems() const { return textFieldItems_; }
  // Nothing files links; the link rotor finds nothing.
  const std::vector<std::shared_ptr<BasicButton>>& linkItems() const { return linkItems_; }
  const std::vector<std::shared_ptr<BasicButton>>& buttonItems() const { return buttonItems_; }
  // The landmarks: boxes, scroll, table and collection views.
  const std::vector<std::shared_ptr<NSView>>& groupItems() const { return groupItems_; }

  // Any view may be made a heading this way.
  virtual void addHeadingItem(const std::shared_ptr<NSView>& item);
  virtual void addTextFieldItem(const std::shared_ptr<NSTextField>& item);
  virtual void addButtonItem(const std::shared_ptr<BasicButton>& item);
  virtual void addGroupItem(const std::shared_ptr<NSView>& item);
  // Files the item into the list its kind selects; kinds without a list, and none,
  // are ignored.
  virtual void addItem(const std::shared_ptr<NSObject>& item);
  // The next or previous item of one rotor from this group; none at either end (the
  // rotor does not wrap), for an empty list, or for a rotor the group does not serve.
  virtual std::shared_ptr<NSAccessibilityCustomRotorItemResult>
  searchResult(NSAccessibilityCustomRotorType rotorType, const std::string& label,
               const NSAccessibilityCustomRotorSearchParameters& parameters) const;

  void removeAllItems();

private:
  std::vector<std::shared_ptr<NSView>> headingItems_;
  std::vector<std::shared_ptr<NSTextField>> textFieldItems_;
  std::vector<std::shared_ptr<BasicButton>> linkItems_;
  std::vector<std::shared_ptr<BasicButton>> buttonItems_;
  std::vector<std::shared_ptr<NSView>> groupItems_;
};

using RotorItemStack = SimpleStack<std::shared_ptr<RotorItemGroup>>;

// Back to the root group: the top group goes while two or more remain.
void popRotorItemsToRoot(RotorItemStack& stack);

// How side panels reach the rotor handler (held weakly) to file their controls into
// the current group.
class RotorHandlerProtocol {
public:
  virtual ~RotorHandlerProtocol() = default;
  virtual void clearCurrentItems() = 0;
  virtual void addHeadingItem(const std::shared_ptr<NSView>& item) = 0;
  virtual void addItem(const std::shared_ptr<NSObject>& item) = 0;
};

// The five custom rotors of a window (headings, text fields, links, "Buttons",
// landmarks) and the stack of item groups they search: the bottom group is the root,
// the top one is current. A side panel pushes a group while it is open. The rotors
// hold the handler weakly, so its owner keeps it. Main thread only.
class RotorHandler : public NSObject, public NSAccessibilityCustomRotorItemSearchDelegate, public RotorHandlerProtocol {
public:
  RotorItemStack& rotorItemsStack() { return rotorItemsStack_; }
  const RotorItemStack& rotorItemsStack() const { return rotorItemsStack_; }
  const std::vector<std::shared_ptr<NSAccessibilityCustomRotor>>& accessibilityCustomRotors() const
  {
    return accessibilityCustomRotors_;
  }

  // Leaves one empty root group and, given a window, installs a fresh set of rotors
  // on it.
  void installRotors(const std::shared_ptr<NSWindow>& window);
  void pushItemGroup();
  void clearCurrentItems() override;
  void addHeadingItem(const std::shared_ptr<NSView>& item) override;
  void addItem(const std::shared_ptr<NSObject>& item) override;

  std::shared_ptr<NSAccessibilityCustomRotorItemResult>
  rotor(NSAccessibilityCustomRotor& rotor, const NSAccessibilityCustomRotorSearchParameters& resultFor) override;

private:
  std::shared_ptr<RotorItemGroup> currentGroup() const;

  RotorItemStack rotorItemsStack_;
  std::vector<std::shared_ptr<NSAccessibilityCustomRotor>> accessibilityCustomRotors_;
};
