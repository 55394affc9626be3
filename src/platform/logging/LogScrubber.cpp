#include "platform/logging/LogScrubber.h"

#include "platform/foundation/PercentEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace {

// Names whose value is a secret wherever `name=value` stands; "code" is one only as a
// URL's query or fragment item, since elsewhere it is an everyday word.
constexpr std::array<std::string_view, 4> tokenNames = {"access_token", "token", "jwt", "sso_token"};
constexpr std::string_view codeName = "code";
constexpr std::string_view redacted = "REDACTED";
// Longer than any secret name, percent-encoded in full; a longer run is no such name,
// and looking no further keeps a line read in one pass.
constexpr std::size_t longestName = 3 * 12;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Names are compared decoded, as a URL parser reads them: "tok%65n" is a token.
bool isTokenName(std::string_view name)
{
  const auto decoded = PercentEncoding::decodeBytes(name);
  return std::any_of(tokenNames.begin(), tokenNames.end(),
                     [&](std::string_view secret) { return equalsIgnoringCase(decoded, secret); });
}

bool isCodeName(std::string_view name) { return equalsIgnoringCase(PercentEncoding::decodeBytes(name), codeName); }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool endsValue(char c)
{
  return c == '&' || c == '#' || c == ';' || c == ',' || c == '"' || c == '\'' || c == '<' || c == '>' || isSpace(c);
}

bool endsName(char c) { return c == '=' || c == '?' || endsValue(c); }

// A letter of a name or a word: what may not stand right before a name for it to begin there.
bool continuesWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '-' || c == '.'; }

// Where the value of a secret `name=value` item that begins at `i` begins: npos when none
// does. After '?', '&', '#' or ';' (a URL's query or fragment, a cookie) every secret name
// counts; anywhere else the token names.
std::size_t secretValueAt(std::string_view text, std::size_t i, bool& inQuery)
{
  const char before = i == 0 ? ' ' : text[i - 1];
  inQuery = before == '?' || before == '&' || before == '#' || before == ';';
  if (!inQuery && continuesWord(before))
    return std::string_view::npos;
  std::size_t nameEnd = i;
  while (nameEnd < text.size() && nameEnd - i <= longestName && !endsName(text[nameEnd]))
    ++nameEnd;
  const auto name = text.substr(i, nameEnd - i);
  if (nameEnd < text.size() && text[nameEnd] == '=' && !name.empty() &&
      (isTokenName(name) || (inQuery && isCodeName(name))))
    return nameEnd + 1;
  return std::string_view::npos;
}

// In a URL's query quotes, commas and semicolons inside the value are part of it, as a URL
// parser reads it; a run of them that closes the URL (before a space or the end of the
// line) is not. A run before the next item or the fragment is still inside the URL, and
// so is a run that is the whole value: a value is never shown for being punctuation.
bool closesQueryValue(char c) { return c == '\'' || c == ',' || c == ';'; }

bool closesUrl(char c) { return endsValue(c) && c != '&' && c != '#'; }

std::size_t valueEnd(std::string_view text, std::size_t at, bool inQuery)
{
  const auto start = at;
  while (at < text.size()) {
    if (!inQuery || !closesQueryValue(text[at])) {
      if (endsValue(text[at]))
        return at;
      ++at;
      continue;
    }
    auto run = at;
    while (run < text.size() && closesQueryValue(text[run]))
      ++run;
    if (at != start && (run == text.size() || closesUrl(text[run])))
      return at;
    at = run;
  }
  return at;
}

// A value outside a query ends at a quote; a query that begins inside it ("token=?x&
// access_token='a'b") may hold a secret running past that quote, which goes with it.
std::size_t endOfSecret(std::string_view text, std::size_t value, bool inQuery)
{
  auto end = valueEnd(text, value, inQuery);
  if (inQuery)
    return end;
  // Every query value that begins before `queryEnd` ends there: one pass over the line.
  std::size_t queryEnd = 0;
  for (auto at = value; at < end; ++at) {
    if (text[at] != '?' || at < queryEnd)
      continue;
    bool nestedInQuery = false;
    const auto nested = secretValueAt(text, at + 1, nestedInQuery);
    if (nested != std::string_view::npos) {
      queryEnd = valueEnd(text, nested, true);
      end = std::max(end, queryEnd);
    }
  }
  return end;
}

// `name=value` items with a secret name keep their name and lose their value.
std::string redactItems(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool inQuery = false;
    const auto value = secretValueAt(text, i, inQuery);
    if (value == std::string_view::npos) {
      out += text[i++];
      continue;
    }
    out.append(text.substr(i, value - i));
    out += redacted;
    i = endOfSecret(text, value, inQuery);
  }
  return out;
}

// "access_token": "value" (JSON, or the same with single quotes).
std::string redactQuotedItems(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char quote = text[i];
    if (quote != '"' && quote != '\'') {
      out += text[i++];
      continue;
    }
    const auto nameEnd = text.substr(0, i + 2 + longestName).find(quote, i + 1);
    if (nameEnd == std::string_view::npos || !isTokenName(text.substr(i + 1, nameEnd - i - 1))) {
      out += text[i++];
      continue;
    }
    std::size_t at = nameEnd + 1;
    while (at < text.size() && isSpace(text[at]))
      ++at;
    if (at >= text.size() || text[at] != ':') {
      out.append(text.substr(i, at - i));
      i = at;
      continue;
    }
    ++at;
    while (at < text.size() && isSpace(text[at]))
      ++at;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) {
      out.append(text.substr(i, at - i));
      i = at;
      continue;
    }
    const char valueQuote = text[at];
    std::size_t valueEnd = at + 1;
    while (valueEnd < text.size() && text[valueEnd] != valueQuote)
      valueEnd += text[valueEnd] == '\\' ? 2 : 1;
    out.append(text.substr(i, at + 1 - i));
    out += redacted;
    i = std::min(valueEnd, text.size());
  }
  return out;
}

bool isTokenCharacter(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' ||
         c == '/' || c == '=';
}

// "Bearer <token>", as in an Authorization header. A token is a long run of token
// letters, which keeps "the bearer of good news" as it is.
constexpr std::size_t shortestBearerToken = 16;

std::string redactBearerTokens(std::string_view text)
{
  constexpr std::string_view bearer = "bearer";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t at = i + bearer.size();
    if ((i > 0 && continuesWord(text[i - 1])) || at >= text.size() || !equalsIgnoringCase(text.substr(i, bearer.size()), bearer) ||
        !isSpace(text[at])) {
      out += text[i++];
      continue;
    }
    while (at < text.size() && isSpace(text[at]))
      ++at;
    std::size_t tokenEnd = at;
    while (tokenEnd < text.size() && isTokenCharacter(text[tokenEnd]))
      ++tokenEnd;
    if (tokenEnd - at < shortestBearerToken) {
      out.append(text.substr(i, tokenEnd - i));
      i = tokenEnd;
      continue;
    }
    out.append(text.substr(i, at - i));
    out += redacted;
    i = tokenEnd;
  }
  return out;
}

bool continuesLocalPart(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

bool continuesDomain(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

// The end of the domain of an address whose '@' is at `at`, or npos when what follows
// is no domain: labels joined by dots, the last one of two letters or more. "@2x.png"
// is an image's scale, not a domain.
std::size_t domainEnd(std::string_view text, std::size_t at)
{
  std::size_t end = at + 1;
  while (end < text.size() && continuesDomain(text[end]))
    ++end;
  while (end > at + 1 && (text[end - 1] == '.' || text[end - 1] == '-'))
    --end;
  const auto domain = text.substr(at + 1, end - at - 1);
  const auto lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos || lastDot == 0 || domain.size() - lastDot - 1 < 2)
    return std::string_view::npos;
  if (!std::all_of(domain.begin() + lastDot + 1, domain.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
    return std::string_view::npos;
  const auto firstLabel = domain.substr(0, domain.find('.'));
  if (firstLabel.size() >= 2 && firstLabel.back() == 'x' &&
      std::all_of(firstLabel.begin(), firstLabel.end() - 1, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::string_view::npos;
  return end;
}

std::string redactEmailAddresses(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find('@'); at != std::string_view::npos; at = text.find('@', at + 1)) {
    if (at < copied)
      continue;
    std::size_t start = at;
    while (start > copied && continuesLocalPart(text[start - 1]))
      --start;
    const auto end = domainEnd(text, at);
    if (start == at || end == std::string_view::npos)
      continue;
    out.append(text.substr(copied, start - copied));
    out += redacted;
    copied = end;
    at = end - 1;
  }
  out.append(text.substr(copied));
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
  return replaceHome(redactEmailAddresses(redactBearerTokens(redactQuotedItems(redactItems(text)))), homeDirectory);
}
