#pragma once

#include "platform/foundation/Date.h"

#include <filesystem>
#include <functional>
#include <string>

// Where the framework keeps its data and which clock stamps it. Work and delays run on
// the process's main scheduler and worker pool, which tests replace themselves.
struct LexivaneEnvironment {
  // lexivane.sqlite and Library/
  std::filesystem::path dataDirectory;
  // Covers, thumbnails, figures, print pages; safe to delete.
  std::filesystem::path cacheDirectory;
  std::filesystem::path demoServiceDirectory;
  // Wall-clock time for stored stamps (token expiry, sign-in time).
  std::function<Date()> clock;

  // The XDG data and cache folders plus "<appName>/lexivane", the shipped demo service
  // and Date::now.
  static LexivaneEnvironment defaults(const std::string& appName);
};
