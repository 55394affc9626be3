#pragma once

#include "platform/appkit/controls/NSCell.h"

#include <memory>
#include <optional>
#include <string>

// A cell that sends an action. While it belongs to a control, target, action and tag
// are the control's (one place for them, also when the control's cell is replaced).
class NSActionCell : public NSCell {
public:
  using NSCell::NSCell;

  std::shared_ptr<NSObject> target() const;
  void setTarget(const std::shared_ptr<NSObject>& target);
  std::optional<std::string> action() const;
  void setAction(std::optional<std::string> action);
  long tag() const;
  void setTag(long tag);

private:
  std::weak_ptr<NSObject> target_;
  std::optional<std::string> action_;
  long tag_ = 0;
};
