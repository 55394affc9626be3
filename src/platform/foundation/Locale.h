#pragma once

#include <optional>
#include <string>

// A language and region setting ("en_US", "fr_CA", "zh_Hant_TW"): what numbers, dates
// and names of languages are written in.
class Locale {
public:
  // Takes "-" or "_" between parts; "en-GB" and "en_GB" are the same locale.
  explicit Locale(std::string identifier);

  // The user's locale from the environment (LC_ALL, LC_MESSAGES, LANG). Tests start
  // with en_US and may set another through overrideCurrent.
  static Locale current();
  // What current() gives outside tests: en_US where the environment names no language.
  static Locale fromEnvironment();
  // Replaces current() until reset (none); reset before each test.
  static void overrideCurrent(std::optional<Locale> locale);

  // Parts joined by "_".
  const std::string& identifier() const { return identifier_; }
  std::string languageCode() const;
  std::optional<std::string> regionCode() const;

  // The name of a language ("fr" -> "French" in English, "français" in French), or of
  // a region ("CA" -> "Canada"), in this locale's language. None for a code that names
  // nothing known.
  std::optional<std::string> localizedString(const std::string& languageCode) const;
  std::optional<std::string> localizedStringForRegionCode(const std::string& regionCode) const;

  bool operator==(const Locale& other) const { return identifier_ == other.identifier_; }

private:
  std::string identifier_;
};
