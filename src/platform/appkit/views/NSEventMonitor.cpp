#include "platform/appkit/views/NSEventMonitor.h"

#include "platform/appkit/views/detail/EventDispatch.h"

std::shared_ptr<void> NSEventMonitor::addLocalMonitor(std::function<void(const NSEvent&)> observer)
{
  auto monitor = std::make_shared<std::function<void(const NSEvent&)>>(std::move(observer));
  detail::addEventMonitor(monitor);
  return monitor;
}
