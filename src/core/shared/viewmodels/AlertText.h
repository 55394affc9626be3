#pragma once

#include <string>

// A text of an alert description: a localisation key looked up in the application's
// string table when the alert is shown, or a text that was localised when the alert
// was built.
class AlertText {
public:
  static AlertText key(std::string key) { return AlertText(std::move(key), true); }
  static AlertText verbatim(std::string text) { return AlertText(std::move(text), false); }

  bool isKey() const { return isKey_; }
  // The key, or the text as given.
  const std::string& raw() const { return text_; }
  // The text as shown: a key missing from the table shows as itself.
  std::string resolved() const;

  friend bool operator==(const AlertText&, const AlertText&) = default;

private:
  AlertText(std::string text, bool isKey) : text_(std::move(text)), isKey_(isKey) {}

  std::string text_;
  bool isKey_;
};
