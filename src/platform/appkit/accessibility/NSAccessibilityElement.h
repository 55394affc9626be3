#pragma once

#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <optional>

// An element that is no view: a part of one (a split view's divider) offered to
// assistive technologies on its own. Its parent is held weakly; its frame may be
// given in the parent view's coordinates.
class NSAccessibilityElement : public NSObject, public NSAccessibilityProtocol {
public:
  NSAccessibilityElement();
  ~NSAccessibilityElement() override;

  std::shared_ptr<NSObject> accessibilityParent() const override { return parent_.lock(); }
  void setAccessibilityParent(const std::shared_ptr<NSObject>& parent) { parent_ = parent; }
  std::optional<NSRect> accessibilityFrameInParentSpace() const { return frameInParent_; }
  void setAccessibilityFrameInParentSpace(std::optional<NSRect> frame) { frameInParent_ = frame; }
  // A frame set on the screen wins; else the frame in the parent view's coordinates,
  // on the screen.
  NSRect accessibilityFrame() const override;
  std::vector<std::shared_ptr<NSObject>> accessibilityChildren() const override { return {}; }
  bool isAccessibilityFocused() const override { return false; }
  void setAccessibilityFocused(bool) override {}

protected:
  // The parent view's rectangle on the screen.
  static NSRect screenRect(const NSObject* parent, NSRect inParent);

private:
  std::weak_ptr<NSObject> parent_;
  std::optional<NSRect> frameInParent_;
};
