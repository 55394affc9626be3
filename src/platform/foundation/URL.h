#pragma once

#include "platform/foundation/URLQueryItem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An absolute URL. Parsing is strict: text that is not a well-formed absolute URL
// gives no URL at all rather than a guess, so that malformed links from books, web
// pages or settings are refused where they enter.
class URL {
public:
  static constexpr std::size_t maximumLength = 65536;

  // None for a missing scheme, spaces, control characters, malformed escapes, a bad
  // port, an http(s) URL without a host, or text longer than maximumLength. Non-ASCII
  // UTF-8 text is accepted and percent-encoded.
  static std::optional<URL> parse(std::string_view text);

  // A file: URL for a local path; a relative path is taken from the working directory.
  static URL fileURL(const std::string& path);

  std::string absoluteString() const;

  // Lower case.
  const std::string& scheme() const { return scheme_; }
  std::optional<std::string> user() const;
  std::optional<std::string> host() const;
  std::optional<int> port() const { return port_; }
  // Decoded; a trailing slash is dropped, except for the root.
  std::string path() const;
  const std::string& percentEncodedPath() const { return path_; }
  // Percent-encoded as it appears after '?'.
  const std::optional<std::string>& query() const { return query_; }
  std::vector<URLQueryItem> queryItems() const;
  // Decoded.
  std::optional<std::string> fragment() const;

  bool isFileURL() const { return scheme_ == "file"; }

  // Adds one path component (encoded, so '?' or '#' in it stay part of the path);
  // slashes in the component separate further components.
  URL appendingPathComponent(std::string_view component) const;

  bool operator==(const URL& other) const { return absoluteString() == other.absoluteString(); }

private:
  friend class URLComponents;
  URL() = default;
  bool parseAuthority(std::string_view authority);

  std::string scheme_;
  bool hasAuthority_ = false;
  std::optional<std::string> userInfo_;
  std::string host_;
  std::optional<int> port_;
  std::string path_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

template <>
struct std::hash<URL> {
  std::size_t operator()(const URL& url) const noexcept
  {
    return std::hash<std::string>()(url.absoluteString());
  }
};
