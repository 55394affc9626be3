#pragma once

#include "platform/foundation/URL.h"

#include <optional>

// What answered a load: the final address (after redirects) and, over HTTP, the status.
struct URLResponse {
  URL url;
  std::optional<int> statusCode;
};
