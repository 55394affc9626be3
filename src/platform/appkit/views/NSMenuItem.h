#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NSObject.h"

#include <any>
#include <memory>
#include <string>

// A menu item as validation and target/action dispatch see it. A none target sends
// the action along the action chain.
class NSMenuItem : public NSObject {
public:
  NSMenuItem() = default;
  NSMenuItem(std::string title, std::string action, std::string keyEquivalent = {})
      : title_(std::move(title)), action_(std::move(action)), keyEquivalent_(std::move(keyEquivalent))
  {
  }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& action() const { return action_; }
  void setAction(std::string action) { action_ = std::move(action); }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
  std::shared_ptr<NSObject> target() const { return target_.lock(); }
  void setTarget(const std::shared_ptr<NSObject>& target) { target_ = target; }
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

private:
  std::string title_;
  std::string action_;
  std::string keyEquivalent_;
  std::weak_ptr<NSObject> target_;
  long tag_ = 0;
  NSControlStateValue state_ = NSControlStateValue::off;
  bool enabled_ = true;
  bool hidden_ = false;
  std::any representedObject_;
};
