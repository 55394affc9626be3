#pragma once

#include "platform/foundation/URL.h"
#include "platform/webkit/ASWebAuthenticationSessionError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// What stands in for the sign-in web page of one URL scheme: it answers a session with
// a callback address or an error through the completion it was made with, at most once
// counts. Destroying the page closes whatever it shows without answering.
class ASWebAuthenticationPage {
public:
  struct Request {
    URL url;
    std::string callbackURLScheme;
    bool prefersEphemeralWebBrowserSession = false;
  };
  using Completion =
      std::function<void(const std::optional<URL>&, const std::optional<ASWebAuthenticationSessionError>&)>;
  using Factory = std::function<std::unique_ptr<ASWebAuthenticationPage>(const Request&, Completion)>;

  virtual ~ASWebAuthenticationPage() = default;

  // The page for addresses of `scheme` (compared without case), replacing an earlier one.
  static void registerPage(const std::string& scheme, Factory factory);
  // None when no page serves the scheme.
  static Factory factory(const std::string& scheme);
};
