#pragma once

// The system's answer to whether a link may sign the current account out. The demo
// link processor never has to ask.
class SSOSignOutAllowedDelegate {
public:
  virtual ~SSOSignOutAllowedDelegate() = default;
};
