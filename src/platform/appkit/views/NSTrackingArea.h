#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NSObject.h"

#include <any>
#include <map>
#include <optional>
#include <memory>
#include <string>

class NSResponder;

struct NSTrackingAreaOptions {
  unsigned rawValue = 0;
  static constexpr unsigned mouseEnteredAndExited = 0x01, mouseMoved = 0x02, cursorUpdate = 0x04,
                            activeWhenFirstResponder = 0x10, activeInKeyWindow = 0x20,
                            activeInActiveApp = 0x40, activeAlways = 0x80, assumeInside = 0x100,
                            inVisibleRect = 0x200, enabledDuringMouseDrag = 0x400;
  bool contains(unsigned option) const { return (rawValue & option) == option; }
};

// A region of a view whose pointer crossings the window reports to the owner.
class NSTrackingArea : public NSObject {
public:
  using UserInfo = std::map<std::string, std::any>;

  NSTrackingArea(NSRect rect, NSTrackingAreaOptions options, const std::shared_ptr<NSResponder>& owner,
                 std::optional<UserInfo> userInfo = std::nullopt)
      : rect_(rect), options_(options), owner_(owner), userInfo_(std::move(userInfo))
  {
  }

  NSRect rect() const { return rect_; }
  NSTrackingAreaOptions options() const { return options_; }
  std::shared_ptr<NSResponder> owner() const { return owner_.lock(); }
  const std::optional<UserInfo>& userInfo() const { return userInfo_; }

private:
  friend class NSWindow;

  NSRect rect_;
  NSTrackingAreaOptions options_;
  std::weak_ptr<NSResponder> owner_;
  std::optional<UserInfo> userInfo_;
  bool seen_ = false; // the window has looked at it once (assumeInside)
};
