#pragma once

#include "platform/foundation/URL.h"

#include <functional>
#include <optional>
#include <string>

// What a check tells the user: up to date, a newer version (with its page), or a failure.
struct UpdateAlert {
  enum class Kind { upToDate, available, failed };
  Kind kind;
  std::string title;
  std::string message;
  // For `available`: the page the "More Info…" button opens.
  std::optional<URL> infoURL;
};

// Shows the alert and answers true when the user asked for the release's page. Under
// test the alerts are recorded and answered with false unless a test installs its own.
using UpdateAlertPresenter = std::function<bool(const UpdateAlert&)>;
