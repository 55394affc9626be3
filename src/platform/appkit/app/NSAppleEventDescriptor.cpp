#include "platform/appkit/app/NSAppleEventDescriptor.h"

std::shared_ptr<NSAppleEventDescriptor> NSAppleEventDescriptor::appleEvent(AEEventClass eventClass, AEEventID eventID)
{
  std::shared_ptr<NSAppleEventDescriptor> made(new NSAppleEventDescriptor(Kind::event));
  made->eventClass_ = eventClass;
  made->eventID_ = eventID;
  return made;
}

std::shared_ptr<NSAppleEventDescriptor> NSAppleEventDescriptor::list()
{
  return std::shared_ptr<NSAppleEventDescriptor>(new NSAppleEventDescriptor(Kind::list));
}

std::shared_ptr<NSAppleEventDescriptor> NSAppleEventDescriptor::descriptor(std::string string)
{
  std::shared_ptr<NSAppleEventDescriptor> made(new NSAppleEventDescriptor(Kind::string));
  made->string_ = std::move(string);
  return made;
}

std::shared_ptr<NSAppleEventDescriptor> NSAppleEventDescriptor::paramDescriptor(AEKeyword keyword) const
{
  auto found = params_.find(keyword);
  return found == params_.end() ? nullptr : found->second;
}

void NSAppleEventDescriptor::setParam(std::shared_ptr<NSAppleEventDescriptor> descriptor, AEKeyword keyword)
{
  if (kind_ != Kind::event)
    return;
  if (descriptor)
    params_[keyword] = std::move(descriptor);
  else
    params_.erase(keyword);
}

long NSAppleEventDescriptor::numberOfItems() const { return kind_ == Kind::list ? long(items_.size()) : 0; }

std::shared_ptr<NSAppleEventDescriptor> NSAppleEventDescriptor::atIndex(long index) const
{
  if (kind_ != Kind::list || index < 1 || index > long(items_.size()))
    return nullptr;
  return items_[std::size_t(index - 1)];
}

void NSAppleEventDescriptor::insert(std::shared_ptr<NSAppleEventDescriptor> descriptor, long index)
{
  if (kind_ != Kind::list || !descriptor)
    return;
  if (index < 1 || index > long(items_.size()))
    items_.push_back(std::move(descriptor));
  else
    items_.insert(items_.begin() + (index - 1), std::move(descriptor));
}
