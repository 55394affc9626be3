#pragma once

#include <map>
#include <optional>
#include <string>

// The table of user-visible texts: one JSON object of key -> text. A key missing from
// the table is its own text, which serves keys written as English text.
class Localization {
public:
  // resources/localisation/en.json of the main bundle.
  static Localization& main();

  // A table that cannot be read, is not a JSON object, or holds non-text values is
  // reported by loadIssue(); what could be read is still used.
  explicit Localization(const std::string& tablePath);

  std::string localizedString(const std::string& key) const;
  const std::optional<std::string>& loadIssue() const { return loadIssue_; }

private:
  std::map<std::string, std::string, std::less<>> table_;
  std::optional<std::string> loadIssue_;
};

std::string NSLocalizedString(const std::string& key, const std::string& comment = {});
