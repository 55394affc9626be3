#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

using TimeInterval = double;

// A point in time: seconds since 1970-01-01 00:00:00 UTC.
class Date {
public:
  // The epoch; use now() for the current time.
  Date() = default;
  explicit Date(TimeInterval timeIntervalSince1970) : seconds_(timeIntervalSince1970) {}

  // Wall-clock time; safe from any thread.
  static Date now();

  TimeInterval timeIntervalSince1970() const { return seconds_; }
  TimeInterval timeIntervalSince(const Date& other) const { return seconds_ - other.seconds_; }
  TimeInterval timeIntervalSinceNow() const { return timeIntervalSince(now()); }
  Date addingTimeInterval(TimeInterval interval) const { return Date(seconds_ + interval); }

  // "2024-05-01T12:34:56Z" (UTC), with milliseconds ("...56.250Z") when asked.
  std::string iso8601String(bool withFractionalSeconds = false) const;
  // Accepts "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds and a zone of "Z",
  // "+HH:MM" or "+HHMM"; none for anything else, including impossible dates.
  static std::optional<Date> fromISO8601(std::string_view text);

  Date operator+(TimeInterval interval) const { return addingTimeInterval(interval); }
  Date operator-(TimeInterval interval) const { return addingTimeInterval(-interval); }
  Date& operator+=(TimeInterval interval) { return *this = addingTimeInterval(interval); }
  Date& operator-=(TimeInterval interval) { return *this = addingTimeInterval(-interval); }
  auto operator<=>(const Date&) const = default;

private:
  TimeInterval seconds_ = 0;
};
