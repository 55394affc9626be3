#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/foundation/NSObject.h"

#include <string>

struct NSTableColumnResizingOptions {
  unsigned long rawValue = 0;
  static constexpr unsigned long autoresizingMask = 1, userResizingMask = 2;
};

// A column of a view-based table: an identifier the delegate tells columns apart by.
class NSTableColumn : public NSObject {
public:
  explicit NSTableColumn(std::string identifier) : identifier_(std::move(identifier)) {}

  const std::string& identifier() const { return identifier_; }
  CGFloat width() const { return width_; }
  void setWidth(CGFloat width) { width_ = width; }
  NSTableColumnResizingOptions resizingMask() const { return resizingMask_; }
  void setResizingMask(NSTableColumnResizingOptions mask) { resizingMask_ = mask; }

private:
  std::string identifier_;
  CGFloat width_ = 100;
  NSTableColumnResizingOptions resizingMask_{NSTableColumnResizingOptions::autoresizingMask};
};
