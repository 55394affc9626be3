#include "platform/foundation/ProcessInfo.h"

#include <QString>
#include <QSysInfo>

ProcessInfo& ProcessInfo::processInfo()
{
  static ProcessInfo info;
  return info;
}

std::string ProcessInfo::operatingSystemVersionString() const
{
  return (QSysInfo::prettyProductName() + " (kernel " + QSysInfo::kernelVersion() + ")").toStdString();
}
