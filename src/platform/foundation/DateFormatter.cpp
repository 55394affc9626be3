#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/TestHooks.h"

#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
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

namespace {

// Making an ICU formatter costs far more than formatting with one (a list of 500 dates
// formatted twice each spent nearly all its time there): the prepared formatters are
// kept per thread, by everything that shapes their output.
constexpr std::size_t cachedFormatters = 64;

std::string zoneName(const std::optional<std::string>& timeZone)
{
  if (timeZone)
    return *timeZone;
  if (runContext() == RunContext::test)
    return "UTC";
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  icu::UnicodeString id;
  zone->getID(id);
  std::string name;
  id.toUTF8String(name);
  return name;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const DateFormatter& formatter, const std::string& zone)
{
  const auto& [dateFormat, dateStyle, timeStyle, locale, timeZone, amSymbol, pmSymbol] = formatter;
  (void)timeZone;
  const icu::Locale icuLocale(locale.identifier().c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::SimpleDateFormat> format;
  if (!dateFormat.empty()) {
    format = std::make_unique<icu::SimpleDateFormat>(fromUtf8(dateFormat), icuLocale, status);
  } else {
    std::unique_ptr<icu::DateFormat> styled(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), icuLocale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(styled.get());
    if (!simple)
      return nullptr;
    styled.release();
    format.reset(simple);
  }
  if (U_FAILURE(status) || !format)
    return nullptr;
  format->adoptTimeZone(icu::TimeZone::createTimeZone(fromUtf8(zone)));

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
  return format;
}

} // namespace

std::string DateFormatter::string(const Date& date) const
{
  if (dateFormat.empty() && dateStyle == Style::none && timeStyle == Style::none)
    return {};
  const auto zone = zoneName(timeZone);
  constexpr char separator = '\x1f';
  std::string key = locale.identifier();
  for (const std::string& part :
       {dateFormat, std::to_string(int(dateStyle)) + "/" + std::to_string(int(timeStyle)), zone,
        amSymbol ? "+" + *amSymbol : std::string("-"), pmSymbol ? "+" + *pmSymbol : std::string("-")})
    key += separator + part;

  thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> prepared;
  auto found = prepared.find(key);
  if (found == prepared.end()) {
    auto format = makeFormat(*this, zone);
    if (!format)
      return {};
    if (prepared.size() >= cachedFormatters)
      prepared.clear();
    found = prepared.emplace(key, std::move(format)).first;
  }

  icu::UnicodeString text;
  found->second->format(static_cast<UDate>(date.timeIntervalSince1970() * 1000.0), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}
