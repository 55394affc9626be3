#include "platform/foundation/NumberFormatter.h"

#include <unicode/numberformatter.h>
#include <unicode/rbnf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

std::optional<std::string> roundedHalfEven(double number, int fractionDigits, int scale)
{
  if (!std::isfinite(number))
    return std::nullopt;
  fractionDigits = std::clamp(fractionDigits, 0, 20);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number), std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  const auto e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.')
      digits += c;
  // The value is 0.DIGITS x 10^point.
  int point = std::atoi(text.c_str() + e + 1) + 1 + scale;
  const bool negative = std::signbit(number) && number != 0;

  const int keep = point + fractionDigits; // digits that stay
  std::string kept;
  if (keep >= static_cast<int>(digits.size())) {
    kept = digits + std::string(keep - digits.size(), '0');
  } else if (keep < 0) {
    kept = "";
  } else {
    kept = digits.substr(0, keep);
    const char next = digits[keep];
    const bool restNonZero = digits.find_first_not_of('0', keep + 1) != std::string::npos;
    const bool previousOdd = keep > 0 && ((digits[keep - 1] - '0') % 2 == 1);
    const bool up = next > '5' || (next == '5' && (restNonZero || previousOdd));
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && kept[i] == '9'; --i)
        kept[i] = '0';
      if (i >= 0)
        ++kept[i];
      else {
        kept.insert(kept.begin(), '1');
        ++point;
      }
    }
  }
  // kept holds the digits down to 10^-fractionDigits; the integer part has the rest.
  const int total = point + fractionDigits;
  if (static_cast<int>(kept.size()) < total)
    kept.insert(kept.begin(), total - kept.size(), '0');
  if (static_cast<int>(kept.size()) < fractionDigits + 1)
    kept.insert(kept.begin(), fractionDigits + 1 - kept.size(), '0');
  std::string integer = kept.substr(0, kept.size() - fractionDigits);
  const std::string fraction = kept.substr(kept.size() - fractionDigits);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  std::string out = integer;
  if (fractionDigits > 0)
    out += "." + fraction;
  const bool zero = out.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero ? "-" : "") + out;
}

NumberFormatter::NumberFormatter() : locale(Locale::current()) {}

std::optional<std::string> NumberFormatter::string(double number) const
{
  const bool decimal = numberStyle == Style::decimal;
  const int maximum = std::max(0, maximumFractionDigits.value_or(decimal ? 3 : 0));
  const int minimum = std::clamp(minimumFractionDigits.value_or(0), 0, maximum);
  const auto rounded = roundedHalfEven(number, numberStyle == Style::ordinal ? 0 : maximum,
                                       numberStyle == Style::percent ? 2 : 0);
  if (!rounded)
    return std::nullopt;

  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale icuLocale(locale.identifier().c_str());
  icu::UnicodeString text;
  if (numberStyle == Style::ordinal) {
    icu::RuleBasedNumberFormat format(icu::URBNF_ORDINAL, icuLocale, status);
    if (U_FAILURE(status))
      return std::nullopt;
    format.format(static_cast<int64_t>(std::strtoll(rounded->c_str(), nullptr, 10)), text);
  } else {
    using icu::number::Precision;
    auto format = icu::number::NumberFormatter::withLocale(icuLocale)
                      .precision(Precision::minMaxFraction(minimum, maximum))
                      .roundingMode(UNUM_ROUND_HALFEVEN)
                      .grouping(numberStyle == Style::none ? UNUM_GROUPING_OFF : UNUM_GROUPING_AUTO);
    if (numberStyle == Style::percent)
      format = format.unit(icu::NoUnit::percent());
    text = format.formatDecimal(icu::StringPiece(rounded->data(), static_cast<int32_t>(rounded->size())), status)
               .toString(status);
  }
  if (U_FAILURE(status) || text.isEmpty())
    return std::nullopt;
  std::string out;
  text.toUTF8String(out);
  return out;
}
