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

  // The platform's reading of a text that may also be a relative reference: a text
  // with a scheme reads as parse() reads it; "book.epub", "/a/b" or "//host/a" give a
  // URL without a scheme; a text starting with ':' gives one whose scheme is empty.
  // None for anything else parse() would refuse.
  static std::optional<URL> parseReference(std::string_view text);

  // A file: URL for a local path; a relative path is taken from the working directory
  // (an empty one names it). The path gets a trailing slash when it names an existing
  // folder.
  static URL fileURL(const std::string& path);
  // The same without asking the disk: a folder's URL always ends in '/', a file's
  // never does (trailing slashes are dropped, except for the root).
  static URL fileURL(const std::string& path, bool isDirectory);

  std::string absoluteString() const;
  // How the URL shows in logs: its absolute string.
  std::string description() const { return absoluteString(); }

  // Lower case; empty both when there is no scheme and when it is empty, which
  // hasScheme() tells apart.
  const std::string& scheme() const { return scheme_; }
  bool hasScheme() const { return hasScheme_; }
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

  // The last component of the decoded path, trailing slashes aside ("b.epub" for both
  // "/a/b.epub" and "/a/b.epub/"); "/" for the root; empty when there is no path, and
  // for an opaque URL such as "mailto:a@b", whose text after the scheme is no path.
  std::string lastPathComponent() const;
  // The text after the last '.' of lastPathComponent(); empty when there is no dot or
  // the only dot starts the name (".hidden").
  std::string pathExtension() const;
  // The path ends in '/'.
  bool hasDirectoryPath() const;

  // Adds one path component (encoded, so '?' or '#' in it stay part of the path);
  // slashes in the component separate further components.
  URL appendingPathComponent(std::string_view component) const;

  bool operator==(const URL& other) const { return absoluteString() == other.absoluteString(); }

private:
  friend class URLComponents;
  URL() = default;
  bool parseAfterScheme(std::string_view rest);
  bool parseAuthority(std::string_view authority);
  bool isOpaque() const;

  std::string scheme_;
  bool hasScheme_ = true;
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
