#pragma once

#include <stdexcept>
#include <string>

// The edition's configuration cannot be built: the brand file is missing, unreadable,
// not JSON or incomplete, or the application's Info.json lacks its name. Start-up
// cannot go on; the caller shows the fatal alert with title() and description().
class BrandConfigurationError : public std::runtime_error {
public:
  explicit BrandConfigurationError(const std::string& description) : std::runtime_error(description) {}

  // The localised "Fatal Error".
  std::string title() const;
  std::string description() const { return what(); }
};
