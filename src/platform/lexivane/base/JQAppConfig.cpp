#include "platform/lexivane/base/JQAppConfig.h"

#include "platform/foundation/NotificationCenter.h"

NotificationCenter& JQAppConfig::getNotificationCenter()
{
  return NotificationCenter::defaultCenter();
}

bool JQAppConfig::useMathjaxSvgRendering()
{
  return true;
}

bool JQAppConfig::useMathJaxLazyLoading()
{
  return true;
}

JQEpubCustomScrollbarEnum JQAppConfig::getEpubCustomScrollbarImplementation()
{
  return JQEpubCustomScrollbarEnum::none;
}

std::string JQAppConfig::getEpubCustomScrollbarCss()
{
  return "";
}
