#pragma once

class WKUserContentController;
struct WKScriptMessage;

// Receives the messages posted to one handler name.
class WKScriptMessageHandler {
public:
  virtual ~WKScriptMessageHandler() = default;
  virtual void userContentController(WKUserContentController& controller, const WKScriptMessage& message) = 0;
};
