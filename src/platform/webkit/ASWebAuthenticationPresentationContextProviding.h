#pragma once

#include <memory>

class ASWebAuthenticationSession;
class NSWindow;

using ASPresentationAnchor = std::shared_ptr<NSWindow>;

// Names the window a sign-in page would sit over. The local sign-in pages open as
// windows of their own, so the stand-in keeps the provider without asking it.
class ASWebAuthenticationPresentationContextProviding {
public:
  virtual ~ASWebAuthenticationPresentationContextProviding() = default;
  virtual ASPresentationAnchor presentationAnchor(const ASWebAuthenticationSession& session) = 0;
};
