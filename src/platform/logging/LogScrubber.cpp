#include "platform/logging/LogScrubber.h"

#include "platform/foundation/PercentEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

constexpr std::array<std::string_view, 5> secretItems = {"access_token", "token", "jwt", "sso_token", "code"};

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Names are compared decoded, as a URL parser reads them: "tok%65n" is a token.
bool isSecretItem(std::string_view itemName)
{
  const auto decoded = PercentEncoding::decodeBytes(itemName);
  return std::any_of(secretItems.begin(), secretItems.end(),
                     [&](std::string_view secret) { return equalsIgnoringCase(decoded, secret); });
}

bool endsValue(char c)
{
  return c == '&' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' ||
         std::isspace(static_cast<unsigned char>(c));
}

bool endsName(char c) { return c == '=' || endsValue(c) || c == '?'; }

// Query items begin after '?' or '&'; each secret one keeps its name and loses its value.
std::string redactQueryItems(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    out += c;
    if (c != '?' && c != '&')
      continue;
    std::size_t nameEnd = i;
    while (nameEnd < text.size() && !endsName(text[nameEnd]))
      ++nameEnd;
    if (nameEnd >= text.size() || text[nameEnd] != '=' || !isSecretItem(text.substr(i, nameEnd - i)))
      continue;
    std::size_t valueEnd = nameEnd + 1;
    while (valueEnd < text.size() && !endsValue(text[valueEnd]))
      ++valueEnd;
    out.append(text.substr(i, nameEnd + 1 - i));
    out += "REDACTED";
    i = valueEnd;
  }
  return out;
}

bool continuesPath(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

std::string replaceHome(std::string text, std::string_view home)
{
  while (home.size() > 1 && home.back() == '/')
    home.remove_suffix(1);
  if (home.size() <= 1)
    return text;
  const std::string prefix = std::string(home) + "/";
  const std::string_view replacement = "/home/USER/";
  for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    if (at > 0 && continuesPath(text[at - 1]))
      continue; // the same letters inside a longer path
    text.replace(at, prefix.size(), replacement);
  }
  return text;
}

} // namespace

std::string LogScrubber::scrub(std::string_view text)
{
  const char* home = std::getenv("HOME");
  return scrub(text, home ? home : "");
}

std::string LogScrubber::scrub(std::string_view text, std::string_view homeDirectory)
{
  return replaceHome(redactQueryItems(text), homeDirectory);
}
