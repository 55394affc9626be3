#pragma once

#include "platform/webkit/ScriptValue.h"
#include "platform/webkit/WKFrameInfo.h"

#include <memory>
#include <string>

class WKWebView;

// A page's window.webkit.messageHandlers.<name>.postMessage(body).
struct WKScriptMessage {
  std::string name;
  ScriptValue body;
  WKFrameInfo frameInfo;
  std::weak_ptr<WKWebView> webView;
};
