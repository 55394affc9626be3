#include "platform/foundation/Locale.h"

#include "platform/foundation/TestHooks.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::string normalise(std::string identifier)
{
  // "en_US.UTF-8" or "de_DE@euro" from the environment: only the language part counts.
  identifier = identifier.substr(0, identifier.find_first_of(".@"));
  std::replace(identifier.begin(), identifier.end(), '-', '_');
  return identifier;
}

std::optional<Locale>& overridden()
{
  static std::optional<Locale> value;
  static bool registered = [] {
    TestHooks::beforeEachTest([] { value.reset(); });
    return true;
  }();
  (void)registered;
  return value;
}

// "de_DE.UTF-8@euro" names de_DE; "C" and "POSIX" (with any codeset) name no language,
// and the next variable is asked.
std::string environmentIdentifier()
{
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value)
      continue;
    std::string identifier(value);
    identifier = identifier.substr(0, identifier.find_first_of(".@"));
    if (!identifier.empty() && identifier != "C" && identifier != "POSIX")
      return identifier;
  }
  return "en_US";
}

std::string toUtf8(const icu::UnicodeString& text)
{
  std::string out;
  text.toUTF8String(out);
  return out;
}

// ICU answers a code it does not know with the code itself.
std::optional<std::string> knownName(const icu::UnicodeString& name, const std::string& code)
{
  std::string text = toUtf8(name);
  if (text.empty() || text == code)
    return std::nullopt;
  return text;
}

bool isCode(const std::string& code, std::size_t minimum, std::size_t maximum)
{
  return code.size() >= minimum && code.size() <= maximum &&
         std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isalnum(c); });
}

} // namespace

Locale::Locale(std::string identifier) : identifier_(normalise(std::move(identifier))) {}

Locale Locale::current()
{
  if (const auto& locale = overridden())
    return *locale;
  if (runContext() == RunContext::test)
    return Locale("en_US");
  return fromEnvironment();
}

Locale Locale::fromEnvironment() { return Locale(environmentIdentifier()); }

void Locale::overrideCurrent(std::optional<Locale> locale) { overridden() = std::move(locale); }

std::string Locale::languageCode() const { return identifier_.substr(0, identifier_.find('_')); }

std::optional<std::string> Locale::regionCode() const
{
  const icu::Locale locale(identifier_.c_str());
  const std::string country = locale.getCountry();
  if (country.empty())
    return std::nullopt;
  return country;
}

std::optional<std::string> Locale::localizedString(const std::string& languageCode) const
{
  if (!isCode(languageCode, 2, 8))
    return std::nullopt;
  icu::UnicodeString name;
  icu::Locale(languageCode.c_str()).getDisplayLanguage(icu::Locale(identifier_.c_str()), name);
  return knownName(name, languageCode);
}

std::optional<std::string> Locale::localizedStringForRegionCode(const std::string& regionCode) const
{
  if (!isCode(regionCode, 2, 3))
    return std::nullopt;
  icu::UnicodeString name;
  icu::Locale(("und_" + regionCode).c_str()).getDisplayCountry(icu::Locale(identifier_.c_str()), name);
  return knownName(name, regionCode);
}
