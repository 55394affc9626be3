#include "platform/foundation/Date.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using namespace std::chrono;

// Reads exactly `count` digits at `position`.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t count)
{
  if (position + count > text.size())
    return std::nullopt;
  int value = 0;
  const char* begin = text.data() + position;
  const auto [end, error] = std::from_chars(begin, begin + count, value);
  if (error != std::errc() || end != begin + count || *begin == '+' || *begin == '-')
    return std::nullopt;
  return value;
}

// Seconds east of UTC, or none for a malformed zone.
std::optional<int> zoneOffset(std::string_view zone)
{
  if (zone == "Z")
    return 0;
  if (zone.size() != 5 && zone.size() != 6)
    return std::nullopt;
  if (zone[0] != '+' && zone[0] != '-')
    return std::nullopt;
  if (zone.size() == 6 && zone[3] != ':')
    return std::nullopt;
  const auto hours = digits(zone, 1, 2);
  const auto minutes = digits(zone, zone.size() - 2, 2);
  if (!hours || !minutes || *hours > 23 || *minutes > 59)
    return std::nullopt;
  const int seconds = *hours * 3600 + *minutes * 60;
  return zone[0] == '+' ? seconds : -seconds;
}

// The fraction after the seconds ("", or '.' and digits) and where it ends.
std::optional<double> fraction(std::string_view text, std::size_t& position)
{
  if (position >= text.size() || text[position] != '.')
    return 0.0;
  const std::size_t start = position++;
  while (position < text.size() && text[position] >= '0' && text[position] <= '9')
    ++position;
  if (position == start + 1)
    return std::nullopt;
  double value = 0;
  std::from_chars(text.data() + start, text.data() + position, value);
  return value;
}

} // namespace

Date Date::now()
{
  return Date(duration<double>(system_clock::now().time_since_epoch()).count());
}

std::string Date::iso8601String(bool withFractionalSeconds) const
{
  const double whole = std::floor(seconds_);
  const auto milliseconds = static_cast<int>(std::lround((seconds_ - whole) * 1000));
  const sys_seconds instant{seconds(static_cast<std::int64_t>(whole) + (milliseconds == 1000 ? 1 : 0))};
  const year_month_day day{floor<days>(instant)};
  const hh_mm_ss time{instant - floor<days>(instant)};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  std::string result = text;
  if (withFractionalSeconds) {
    std::snprintf(text, sizeof text, ".%03d", milliseconds % 1000);
    result += text;
  }
  return result + "Z";
}

std::optional<Date> Date::fromISO8601(std::string_view text)
{
  const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const year_month_day day{year(*y), month(static_cast<unsigned>(*mo)), std::chrono::day(static_cast<unsigned>(*d))};
  if (!day.ok() || *h > 23 || *mi > 59 || *s > 59)
    return std::nullopt;
  std::size_t position = 19;
  const auto fractional = fraction(text, position);
  const auto offset = zoneOffset(text.substr(std::min(position, text.size())));
  if (!fractional || !offset)
    return std::nullopt;
  const auto midnight = sys_days(day).time_since_epoch();
  const double total = static_cast<double>(duration_cast<seconds>(midnight).count()) + *h * 3600 + *mi * 60 + *s;
  return Date(total + *fractional - *offset);
}
