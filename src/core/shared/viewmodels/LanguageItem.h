#pragma once

#include <optional>
#include <string>

// A language offered for read aloud: the language part of a voice's tag ("en" for
// "en-GB"). Equal, and hashed alike, by code.
struct LanguageItem {
  std::string code;

  bool operator==(const LanguageItem&) const = default;
};

template <>
struct std::hash<LanguageItem> {
  std::size_t operator()(const LanguageItem& item) const noexcept { return std::hash<std::string>()(item.code); }
};

// The text before the first "-" (the whole tag without one).
std::string languagePart(const std::string& tag);
// The second "-"-separated part; none with fewer than two parts.
std::optional<std::string> regionPart(const std::string& tag);
// "English (United States)" for "en-US" in an English locale; the language name alone
// without a named region; "" for a language the locale cannot name.
std::string displayName(const std::string& voiceLanguage);
