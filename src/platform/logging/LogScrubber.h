#pragma once

#include <string>
#include <string_view>

// Runs over every line before it reaches a sink or a breadcrumb, so that a secret or a
// user's path that slipped into a message is not written: the values of the query
// items access_token, token, jwt, sso_token and code become "REDACTED", and the home
// directory prefix becomes "/home/USER/".
class LogScrubber {
public:
  // Uses the current $HOME.
  static std::string scrub(std::string_view text);
  static std::string scrub(std::string_view text, std::string_view homeDirectory);
};
