#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"

#include <optional>
#include <string>

// Writes dates as a fixed pattern ("MM/dd/yy 'at' h:mm a", "hh:mma": the pattern
// letters of Unicode's date format) or in one of the locale's styles. A pattern, once
// set, wins over the styles.
class DateFormatter {
public:
  enum class Style { none, short_, medium, long_, full };

  DateFormatter();

  std::string dateFormat;
  Style dateStyle = Style::none;
  Style timeStyle = Style::none;
  Locale locale;
  // An IANA zone ("Europe/Paris", "UTC"); unset: the user's zone (UTC under test).
  std::optional<std::string> timeZone;
  // Replace the locale's AM and PM texts.
  std::optional<std::string> amSymbol;
  std::optional<std::string> pmSymbol;

  // Empty when neither a pattern nor a style is set.
  std::string string(const Date& date) const;
};
