#pragma once

#include "platform/webkit/ASWebAuthenticationSessionError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ASWebAuthenticationPresentationContextProviding;
class URL;

// A web sign-in: start() opens the page that serves the URL's scheme, and the
// completion handler receives the callback address the page ends with, or an error
// (canceledLogin when the user gives up or cancel() is called). The handler runs at
// most once, always on a later main-queue turn. Destroying the session closes its page
// without calling back, so a replaced session never answers.
class ASWebAuthenticationSession {
public:
  using CompletionHandler =
      std::function<void(const std::optional<URL>& callbackURL, const std::optional<ASWebAuthenticationSessionError>& error)>;

  ASWebAuthenticationSession(const URL& url, std::string callbackURLScheme, CompletionHandler completionHandler);
  ~ASWebAuthenticationSession();
  ASWebAuthenticationSession(const ASWebAuthenticationSession&) = delete;
  ASWebAuthenticationSession& operator=(const ASWebAuthenticationSession&) = delete;

  std::weak_ptr<ASWebAuthenticationPresentationContextProviding> presentationContextProvider;
  // Nothing of the page is remembered either way; kept for the record.
  bool prefersEphemeralWebBrowserSession = false;

  // False when the session was started before. A scheme without a page still starts and
  // then completes with an error.
  bool start();
  // Closes the page and completes with canceledLogin, unless the session already ended.
  void cancel();

  struct State;

private:
  std::shared_ptr<State> state_;
};
