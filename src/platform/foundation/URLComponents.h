#pragma once

#include "platform/foundation/URLQueryItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class URL;

// Builds or takes apart a URL by its decoded parts; the parts are encoded when the
// URL is made, so names and values may hold any text.
class URLComponents {
public:
  URLComponents() = default;
  explicit URLComponents(const URL& url);
  static std::optional<URLComponents> parse(std::string_view text);

  std::string scheme;
  // Empty for an empty authority ("file:///tmp"), none for no authority ("mailto:a@b").
  std::optional<std::string> host;
  std::optional<int> port;
  std::string path;
  std::optional<std::vector<URLQueryItem>> queryItems;
  std::optional<std::string> fragment;

  // None when the parts make no valid URL: no scheme, a bad port, a path that does
  // not start with '/' after a host, or a web URL without a host.
  std::optional<URL> url() const;
};
