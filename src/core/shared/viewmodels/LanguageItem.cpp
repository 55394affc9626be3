#include "core/shared/viewmodels/LanguageItem.h"

#include "platform/foundation/Locale.h"

std::string languagePart(const std::string& tag) { return tag.substr(0, tag.find('-')); }

std::optional<std::string> regionPart(const std::string& tag)
{
  const auto first = tag.find('-');
  if (first == std::string::npos)
    return std::nullopt;
  const auto second = tag.find('-', first + 1);
  return tag.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string displayName(const std::string& voiceLanguage)
{
  const auto locale = Locale::current();
  const auto language = locale.localizedString(languagePart(voiceLanguage));
  if (!language)
    return "";
  if (const auto region = regionPart(voiceLanguage)) {
    if (const auto regionName = locale.localizedStringForRegionCode(*region))
      return *language + " (" + *regionName + ")";
  }
  return *language;
}
