#pragma once

#include "platform/foundation/URL.h"
#include "platform/webkit/ASWebAuthenticationSessionError.h"

#include <optional>
#include <string>
#include <vector>

// Under test: what web sign-in sessions were asked to do, and scripted answers that
// stand in for the page. Reset before each test.
class ASWebAuthenticationTestBackend {
public:
  struct Call {
    enum class Kind { start, cancel };
    Kind kind;
    std::string url;
    std::string callbackURLScheme;
    bool prefersEphemeralWebBrowserSession = false;
    bool operator==(const Call&) const = default;
  };

  static const std::vector<Call>& calls();

  // The next session to start completes with this answer instead of opening its page.
  static void queueAnswer(const URL& callbackURL);
  static void queueAnswer(const ASWebAuthenticationSessionError& error);

  // Used by the session; they do nothing outside tests.
  static void record(Call call);
  struct Answer {
    std::optional<URL> callbackURL;
    std::optional<ASWebAuthenticationSessionError> error;
  };
  static std::optional<Answer> takeAnswer();
};
