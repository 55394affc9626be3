#pragma once

#include "platform/webkit/WKSecurityOrigin.h"

// The frame a navigation targets or a message comes from.
struct WKFrameInfo {
  bool isMainFrame = true;
  WKSecurityOrigin securityOrigin;
};
