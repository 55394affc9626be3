#pragma once

#include "platform/foundation/URL.h"

#include <optional>
#include <string>

// One release listed in an update feed.
struct AppcastItem {
  std::string displayVersionString;
  std::string versionString;
  std::optional<std::string> dateString;
  // The release's page for people (https only).
  std::optional<URL> infoURL;
};
