#pragma once

#include <string>
#include <string_view>

// Runs over every line before it reaches a sink or a breadcrumb, so that a secret or a
// user's path that slipped into a message is not written. These become "REDACTED": the
// values of access_token, token, jwt and sso_token written `name=value` (in a URL, a
// fragment, a cookie, a sentence) or as a quoted key and value (JSON); the value of a
// URL's query or fragment item "code"; the token after "Bearer"; e-mail addresses.
// The home directory prefix becomes "/home/USER/".
class LogScrubber {
public:
  // Uses the current $HOME.
  static std::string scrub(std::string_view text);
  static std::string scrub(std::string_view text, std::string_view homeDirectory);
};
