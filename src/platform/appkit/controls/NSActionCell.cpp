#include "platform/appkit/controls/NSActionCell.h"

#include "platform/appkit/controls/NSControl.h"


std::shared_ptr<NSObject> NSActionCell::target() const
{
  auto control = dynamic_cast<NSControl*>(owningView());
  return control ? control->target() : target_.lock();
}

void NSActionCell::setTarget(const std::shared_ptr<NSObject>& target)
{
  if (auto control = dynamic_cast<NSControl*>(owningView()))
    control->setTarget(target);
  else
    target_ = target;
}

std::optional<std::string> NSActionCell::action() const
{
  auto control = dynamic_cast<NSControl*>(owningView());
  return control ? control->action() : action_;
}

void NSActionCell::setAction(std::optional<std::string> action)
{
  if (auto control = dynamic_cast<NSControl*>(owningView()))
    control->setAction(std::move(action));
  else
    action_ = std::move(action);
}

long NSActionCell::tag() const
{
  auto control = dynamic_cast<NSControl*>(owningView());
  return control ? control->tag() : tag_;
}

void NSActionCell::setTag(long tag)
{
  if (auto control = dynamic_cast<NSControl*>(owningView()))
    control->setTag(tag);
  else
    tag_ = tag;
}
