#pragma once

#include "platform/foundation/URLRequest.h"
#include "platform/webkit/WKFrameInfo.h"

#include <optional>

enum class WKNavigationActionPolicy { cancel, allow };

// One load of a page in the main frame, from its start to its finish or failure.
class WKNavigation {};

enum class WKNavigationType { linkActivated, formSubmitted, backForward, reload, formResubmitted, other };

struct WKNavigationAction {
  URLRequest request;
  // None for a new window.
  std::optional<WKFrameInfo> targetFrame;
  WKNavigationType navigationType = WKNavigationType::other;
};
