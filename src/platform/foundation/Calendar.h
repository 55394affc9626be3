#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <string>

// A Gregorian calendar in one time zone: the system's for current(), which follows TZ.
class Calendar {
public:
  enum class Identifier { gregorian };

  static Calendar current();
  // An IANA zone name ("Europe/Paris", "UTC"); an unknown one means UTC.
  explicit Calendar(std::string timeZoneIdentifier);

  Identifier identifier() const { return Identifier::gregorian; }
  const std::string& timeZoneIdentifier() const { return timeZone_; }

  // The same wall-clock time whole months later (earlier when negative), the day
  // clamped to the target month's length (31 March less one month: the last day of
  // February); none when that time cannot be formed.
  std::optional<Date> dateByAddingMonths(int value, Date to) const;

  bool operator==(const Calendar&) const = default;

private:
  std::string timeZone_;
};
