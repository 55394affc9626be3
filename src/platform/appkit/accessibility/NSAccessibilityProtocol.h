#pragma once

#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSAccessibilityCustomRotor;
class NSObject;

// The element properties that views, cells and windows offer to assistive
// technologies. Every getter is virtual; a value set here wins over what the class
// answers by itself. Elements are handed around as the NSObject they are
// (asAccessibilityElement finds the properties again).
//
// Views: the parent is the nearest ancestor in the tree, else the window; the
// children are the shown subviews that are elements, with the children of those that
// are not lifted in their place; hidden views are not in the tree. A cell stands for
// its control (see NSCell).
class NSAccessibilityProtocol {
public:
  NSAccessibilityProtocol() = default;
  NSAccessibilityProtocol(const NSAccessibilityProtocol&) = delete;
  NSAccessibilityProtocol& operator=(const NSAccessibilityProtocol&) = delete;
  virtual ~NSAccessibilityProtocol();

  // None and the empty text differ: a missing label stays missing.
  virtual std::optional<std::string> accessibilityLabel() const;
  virtual void setAccessibilityLabel(std::optional<std::string> label);
  virtual std::optional<std::string> accessibilityHelp() const;
  virtual void setAccessibilityHelp(std::optional<std::string> help);
  virtual std::optional<std::string> accessibilityTitle() const;
  virtual void setAccessibilityTitle(std::optional<std::string> title);
  // The text an empty field shows in its place (a text field's placeholder).
  virtual std::optional<std::string> accessibilityPlaceholderValue() const { return std::nullopt; }
  // A text or a number; empty for none.
  virtual std::any accessibilityValue() const;
  virtual void setAccessibilityValue(std::any value);
  // The range of a numeric value (sliders, progress); empty for none.
  virtual std::any accessibilityMinValue() const { return {}; }
  virtual std::any accessibilityMaxValue() const { return {}; }
  // Does what a click does (controls); false when the element has no press.
  virtual bool accessibilityPerformPress() { return false; }
  // Disclosure: whether the element can be expanded (a disclosure button, an
  // outline row with children), whether it is, and its depth (outline rows, from 0).
  virtual bool isAccessibilityExpandable() const;
  virtual bool isAccessibilityExpanded() const { return false; }
  virtual void setAccessibilityExpanded(bool) {}
  virtual long accessibilityDisclosureLevel() const { return 0; }
  // The position among its siblings (table rows); -1 for none.
  virtual long accessibilityIndex() const { return -1; }
  // A table's number of rows, shown or not; -1 for none.
  virtual long accessibilityRowCount() const { return -1; }
  // "" is no role.
  virtual NSAccessibilityRole accessibilityRole() const;
  virtual void setAccessibilityRole(NSAccessibilityRole role);
  virtual NSAccessibilitySubrole accessibilitySubrole() const;
  virtual void setAccessibilitySubrole(NSAccessibilitySubrole subrole);
  virtual std::string accessibilityRoleDescription() const;
  virtual void setAccessibilityRoleDescription(std::string description);
  virtual bool isAccessibilityElement() const;
  virtual void setAccessibilityElement(bool isElement);
  virtual bool isAccessibilityEnabled() const;
  virtual void setAccessibilityEnabled(bool enabled);
  // Screen coordinates. Without a frame of its own a view answers its bounds on the
  // screen and a window its frame. A view's own frame moves with its window: one set
  // before the window took its place (or the person moved it) still covers the view.
  virtual NSRect accessibilityFrame() const;
  virtual void setAccessibilityFrame(std::optional<NSRect> frame);
  virtual std::shared_ptr<NSObject> accessibilityParent() const;
  virtual std::vector<std::shared_ptr<NSObject>> accessibilityChildren() const;
  // A view is focused while it is its window's first responder; setting true makes it so.
  virtual bool isAccessibilityFocused() const;
  virtual void setAccessibilityFocused(bool focused);
  virtual std::vector<std::shared_ptr<NSObject>> accessibilitySelectedRows() const;
  virtual void setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows);
  // Installed on windows; a model only (Linux screen readers have no rotor).
  const std::vector<std::shared_ptr<NSAccessibilityCustomRotor>>& accessibilityCustomRotors() const
  {
    return customRotors_;
  }
  void setAccessibilityCustomRotors(std::vector<std::shared_ptr<NSAccessibilityCustomRotor>> rotors);

protected:
  // What was set, for classes whose getters fall back to answers of their own.
  const std::optional<std::string>& explicitAccessibilityLabel() const { return label_; }
  const std::optional<NSAccessibilityRole>& explicitAccessibilityRole() const { return role_; }
  const std::any& explicitAccessibilityValue() const { return value_; }
  // The class's own answer while isAccessibilityElement was never set.
  void setDefaultAccessibilityElement(bool isElement) { defaultIsElement_ = isElement; }

private:
  std::optional<std::string> label_;
  std::optional<std::string> help_;
  std::optional<std::string> title_;
  std::any value_;
  std::optional<NSAccessibilityRole> role_;
  NSAccessibilitySubrole subrole_;
  std::string roleDescription_;
  std::optional<bool> isElement_;
  bool defaultIsElement_ = false;
  bool enabled_ = true;
  std::optional<NSRect> frame_;
  // Where the view's window stood when frame_ was set, for a view in a window.
  std::optional<NSPoint> frameWindowOrigin_;
  std::vector<std::shared_ptr<NSAccessibilityCustomRotor>> customRotors_;
};

// The element properties of an object, or none when it has none.
NSAccessibilityProtocol* asAccessibilityElement(NSObject* object);
const NSAccessibilityProtocol* asAccessibilityElement(const NSObject* object);
