#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/TestHooks.h"

#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
  switch (style) {
  case DateFormatter::Style::short_: return icu::DateFormat::kShort;
  case DateFormatter::Style::medium: return icu::DateFormat::kMedium;
  case DateFormatter::Style::long_: return icu::DateFormat::kLong;
  case DateFormatter::Style::full: return icu::DateFormat::kFull;
  case DateFormatter::Style::none: break;
  }
  return icu::DateFormat::kNone;
}

icu::UnicodeString fromUtf8(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

} // namespace

DateFormatter::DateFormatter() : locale(Locale::current()) {}

std::string DateFormatter::string(const Date& date) const
{
  const icu::Locale icuLocale(locale.identifier().c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::SimpleDateFormat> format;
  if (!dateFormat.empty()) {
    format = std::make_unique<icu::SimpleDateFormat>(fromUtf8(dateFormat), icuLocale, status);
  } else {
    if (dateStyle == Style::none && timeStyle == Style::none)
      return {};
    std::unique_ptr<icu::DateFormat> styled(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icuLocale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get());
    if (!simple)
      return {};
    styled.release();
    format.reset(simple);
  }
  if (U_FAILURE(status) || !format)
    return {};

  std::unique_ptr<icu::TimeZone> zone;
  if (timeZone)
    zone.reset(icu::TimeZone::createTimeZone(fromUtf8(*timeZone)));
  else if (runContext() == RunContext::test)
    zone.reset(icu::TimeZone::createTimeZone("UTC"));
  else
    zone.reset(icu::TimeZone::createDefault());
  format->adoptTimeZone(zone.release());

  if (amSymbol || pmSymbol) {
    icu::DateFormatSymbols symbols(*format->getDateFormatSymbols());
    int32_t count = 0;
    const icu::UnicodeString* current = symbols.getAmPmStrings(count);
    icu::UnicodeString both[2] = {count > 0 ? current[0] : "AM", count > 1 ? current[1] : "PM"};
    if (amSymbol)
      both[0] = fromUtf8(*amSymbol);
    if (pmSymbol)
      both[1] = fromUtf8(*pmSymbol);
    symbols.setAmPmStrings(both, 2);
    format->setDateFormatSymbols(symbols);
  }

  icu::UnicodeString text;
  format->format(static_cast<UDate>(date.timeIntervalSince1970() * 1000.0), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}
