#include "platform/foundation/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <utility>

Calendar Calendar::current() { return Calendar(QTimeZone::systemTimeZoneId().toStdString()); }

Calendar::Calendar(std::string timeZoneIdentifier) : timeZone_(std::move(timeZoneIdentifier)) {}

std::optional<Date> Calendar::dateByAddingMonths(int value, Date to) const
{
  QTimeZone zone(QByteArray::fromStdString(timeZone_));
  if (!zone.isValid())
    zone = QTimeZone::utc();
  const double seconds = std::floor(to.timeIntervalSince1970());
  const auto moved =
      QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), zone).addMonths(value);
  if (!moved.isValid())
    return std::nullopt;
  return Date(static_cast<double>(moved.toSecsSinceEpoch()) + (to.timeIntervalSince1970() - seconds));
}
