#pragma once

#include "platform/webkit/WKUserContentController.h"

#include <memory>

struct WKWebViewConfiguration {
  std::shared_ptr<WKUserContentController> userContentController = std::make_shared<WKUserContentController>();
};
