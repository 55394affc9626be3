#pragma once

#include <string>

// Where a page came from: scheme, host and port ("https", "example.org", 443). A
// file: page has an empty host; an origin nobody can name is "null" with no parts.
struct WKSecurityOrigin {
  std::string protocol;
  std::string host;
  int port = 0;

  // "https://example.org" (the port only when it is not the scheme's own).
  static WKSecurityOrigin fromOriginText(const std::string& text);
  std::string text() const;
  bool operator==(const WKSecurityOrigin&) const = default;
};
