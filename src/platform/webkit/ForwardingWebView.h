#pragma once

#include "platform/webkit/WKWebView.h"

#include <memory>

struct NSCoder;

// A web view inside a scrolling page: wheel events never scroll the web page, they go
// to the enclosing scroll view (or, with none, to the next responder), so that the
// page around the web view scrolls as one.
class ForwardingWebView : public WKWebView {
public:
  ForwardingWebView(NSRect frame, std::shared_ptr<WKWebViewConfiguration> configuration);
  // With a configuration of its own, as an archived web view gets.
  explicit ForwardingWebView(const NSCoder& coder);
  ~ForwardingWebView() override;

  void scrollWheel(const NSEvent& event) override;
};
