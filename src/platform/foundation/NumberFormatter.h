#pragma once

#include "platform/foundation/Locale.h"

#include <optional>
#include <string>

// Writes numbers the locale's way. Rounding is always half to even on the number's
// shortest decimal form, so 1.25 becomes 1.2 and 1.35 becomes 1.4 at one digit.
class NumberFormatter {
public:
  enum class Style {
    none,    // whole number, no grouping: 1235
    decimal, // grouped, up to three fraction digits: 1,234.568
    percent, // the fraction times 100, whole, grouped: 0.456 -> 46%
    ordinal, // 1st, 2nd, 3rd ... (1er, 2e in French; 1. in German)
  };

  NumberFormatter();

  Style numberStyle = Style::none;
  Locale locale;
  // Unset: the style's own (none, percent and ordinal 0 and 0; decimal 0 and 3).
  std::optional<int> minimumFractionDigits;
  std::optional<int> maximumFractionDigits;

  // None for a number that is not finite.
  std::optional<std::string> string(double number) const;
};

// `number` times 10^scale rounded half to even to `fractionDigits`, as plain decimal
// text with exactly that many fraction digits ("-12.30"); none when not finite. The
// digits are those of the shortest text that reads back as the same double.
std::optional<std::string> roundedHalfEven(double number, int fractionDigits, int scale = 0);
