#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/NSObject.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

class NSMenu;

// One entry of a menu. An empty action is none. A none target sends the action along
// the action chain, which also decides whether an auto-enabled item is enabled (see
// NSMenu). Validators may change the title, the state and the hidden flag.
class NSMenuItem : public NSObject {
public:
  NSMenuItem() = default;
  NSMenuItem(std::string title, std::string action, std::string keyEquivalent = {})
      : title_(std::move(title)), action_(std::move(action)), keyEquivalent_(std::move(keyEquivalent))
  {
  }
  ~NSMenuItem() override;

  // A line between groups of items; never enabled, never chosen.
  static std::shared_ptr<NSMenuItem> separator();
  bool isSeparatorItem() const { return separator_; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // The title as drawn when it carries attributes of its own (fonts, colours); setting
  // one sets the title to its text, and setting the title drops it.
  const std::optional<NSAttributedString>& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(std::optional<NSAttributedString> title);
  const std::string& action() const { return action_; }
  void setAction(std::string action) { action_ = std::move(action); }
  std::shared_ptr<NSObject> target() const { return target_.lock(); }
  void setTarget(const std::shared_ptr<NSObject>& target) { target_ = target; }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
  // Command unless set.
  NSEventModifierFlags keyEquivalentModifierMask() const { return keyEquivalentModifierMask_; }
  void setKeyEquivalentModifierMask(NSEventModifierFlags mask) { keyEquivalentModifierMask_ = mask; }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  NSControlStateValue state() const { return state_; }
  void setState(NSControlStateValue state) { state_ = state; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  const std::any& representedObject() const { return representedObject_; }
  void setRepresentedObject(std::any object) { representedObject_ = std::move(object); }
  const std::optional<std::string>& toolTip() const { return toolTip_; }
  void setToolTip(std::optional<std::string> toolTip) { toolTip_ = std::move(toolTip); }
  // What a screen reader says for the item; the title when none.
  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }

  // The submenu opens from the item; it leaves any menu it was the submenu of.
  std::shared_ptr<NSMenu> submenu() const { return submenu_; }
  void setSubmenu(std::shared_ptr<NSMenu> submenu);
  bool hasSubmenu() const { return submenu_ != nullptr; }
  // The menu holding the item, or none.
  std::shared_ptr<NSMenu> menu() const { return menu_.lock(); }

private:
  friend class NSMenu;

  std::string title_;
  std::optional<NSAttributedString> attributedTitle_;
  std::string action_;
  std::string keyEquivalent_;
  NSEventModifierFlags keyEquivalentModifierMask_ = NSEventModifierFlags::command;
  std::weak_ptr<NSObject> target_;
  long tag_ = 0;
  NSControlStateValue state_ = NSControlStateValue::off;
  bool enabled_ = true;
  bool hidden_ = false;
  bool separator_ = false;
  std::any representedObject_;
  std::optional<std::string> toolTip_;
  std::optional<std::string> accessibilityLabel_;
  std::shared_ptr<NSMenu> submenu_;
  std::weak_ptr<NSMenu> menu_;
};
