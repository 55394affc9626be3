#include "platform/foundation/URL.h"

#include "platform/foundation/PercentEncoding.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isUnreservedOrSubDelimiter(char c)
{
  return isAlpha(c) || isDigit(c) || std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos;
}

// Escapes were checked once for the whole text, so '%' may pass here.
bool isPathCharacter(char c) { return isUnreservedOrSubDelimiter(c) || c == ':' || c == '@' || c == '%'; }

bool allCharacters(std::string_view text, bool (*allowed)(char))
{
  return std::all_of(text.begin(), text.end(), allowed);
}

// Rejects spaces, control characters and characters never allowed in a URL; encodes
// non-ASCII UTF-8 text. None when the text cannot become a URL.
std::optional<std::string> normalizedText(std::string_view text)
{
  if (text.empty() || text.size() > URL::maximumLength || !PercentEncoding::isValidUTF8(text))
    return std::nullopt;
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c == 0x7F || std::string_view("\"<>\\^`{|}").find(text[i]) != std::string_view::npos)
      return std::nullopt;
    if (c == '%' && (i + 2 >= text.size() || !PercentEncoding::isHexDigit(text[i + 1]) ||
                     !PercentEncoding::isHexDigit(text[i + 2])))
      return std::nullopt;
    if (c >= 0x80)
      result += PercentEncoding::addingPercentEncoding(text.substr(i, 1), URLCharacterSet::urlPathAllowed);
    else
      result += text[i];
  }
  return result;
}

std::optional<std::string> parseScheme(std::string_view text)
{
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0]))
    return std::nullopt;
  std::string scheme;
  for (char c : text.substr(0, colon)) {
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
      return std::nullopt;
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

// The port after ':' (RFC 3986: *DIGIT). Empty means no port; leading zeros are
// allowed; above 65535 is refused. False when the text is no port at all.
bool parsePort(std::string_view text, std::optional<int>& port)
{
  if (text.empty()) {
    port.reset();
    return true;
  }
  if (!allCharacters(text, isDigit))
    return false;
  const auto significant = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
  int value = 0;
  if (significant.size() > 5)
    return false;
  std::from_chars(significant.data(), significant.data() + significant.size(), value);
  if (value > 65535)
    return false;
  port = value;
  return true;
}

bool isDecimalOctet(std::string_view text)
{
  if (text.empty() || text.size() > 3 || !allCharacters(text, isDigit) || (text.size() > 1 && text[0] == '0'))
    return false;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value <= 255;
}

bool isIPv4Address(std::string_view text)
{
  for (int part = 0; part < 4; ++part) {
    const auto dot = text.find('.');
    if ((part < 3) == (dot == std::string_view::npos))
      return false;
    if (!isDecimalOctet(text.substr(0, dot)))
      return false;
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  }
  return true;
}

// The 16-bit groups of one side of an IPv6 address, separated by single colons; an
// IPv4 address may end it and counts as two groups. -1 when malformed.
int ipv6Groups(std::string_view text, bool mayEndInIPv4)
{
  if (text.empty())
    return 0;
  int groups = 0;
  for (;;) {
    const auto colon = text.find(':');
    const auto part = text.substr(0, colon);
    if (colon == std::string_view::npos && mayEndInIPv4 && part.find('.') != std::string_view::npos)
      return isIPv4Address(part) ? groups + 2 : -1;
    if (part.empty() || part.size() > 4 || !allCharacters(part, PercentEncoding::isHexDigit))
      return -1;
    ++groups;
    if (colon == std::string_view::npos)
      return groups;
    text = text.substr(colon + 1);
  }
}

// RFC 3986 IPv6address: eight groups, or fewer around one "::".
bool isIPv6Address(std::string_view text)
{
  const auto gap = text.find("::");
  if (gap == std::string_view::npos)
    return ipv6Groups(text, true) == 8;
  if (text.find("::", gap + 1) != std::string_view::npos)
    return false;
  const int before = ipv6Groups(text.substr(0, gap), false);
  const int after = ipv6Groups(text.substr(gap + 2), true);
  return before >= 0 && after >= 0 && before + after <= 7;
}

// RFC 3986 IPvFuture: "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" ).
bool isIPvFuture(std::string_view text)
{
  if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V'))
    return false;
  const auto dot = text.find('.');
  if (dot == std::string_view::npos || dot == 1 || dot + 1 == text.size())
    return false;
  return allCharacters(text.substr(1, dot - 1), PercentEncoding::isHexDigit) &&
         allCharacters(text.substr(dot + 1), [](char c) { return isUnreservedOrSubDelimiter(c) || c == ':'; });
}

bool isHostCharacter(char c) { return isUnreservedOrSubDelimiter(c) || c == '%'; }
bool isUserInfoCharacter(char c) { return isUnreservedOrSubDelimiter(c) || c == ':' || c == '%'; }
bool isPathOrSlash(char c) { return isPathCharacter(c) || c == '/'; }
bool isQueryCharacter(char c) { return isPathOrSlash(c) || c == '?'; }

} // namespace

std::optional<URL> URL::parse(std::string_view input)
{
  const auto text = normalizedText(input);
  if (!text)
    return std::nullopt;
  auto scheme = parseScheme(*text);
  if (!scheme)
    return std::nullopt;
  URL url;
  url.scheme_ = std::move(*scheme);
  if (!url.parseAfterScheme(std::string_view(*text).substr(url.scheme_.size() + 1)))
    return std::nullopt;
  return url;
}

std::optional<URL> URL::parseReference(std::string_view input)
{
  const auto text = normalizedText(input);
  if (!text)
    return std::nullopt;
  std::string_view rest = *text;
  URL url;
  if (rest.starts_with(':')) {
    rest.remove_prefix(1);
  } else if (auto scheme = parseScheme(rest)) {
    url.scheme_ = std::move(*scheme);
    rest.remove_prefix(url.scheme_.size() + 1);
  } else {
    // A relative reference; a colon in its first segment would have made a scheme.
    if (rest.substr(0, rest.find_first_of("/?#")).find(':') != std::string_view::npos)
      return std::nullopt;
    url.hasScheme_ = false;
  }
  if (!url.parseAfterScheme(rest))
    return std::nullopt;
  return url;
}

bool URL::parseAfterScheme(std::string_view rest)
{
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    const auto fragment = rest.substr(hash + 1);
    if (!allCharacters(fragment, isQueryCharacter))
      return false;
    fragment_ = std::string(fragment);
    rest = rest.substr(0, hash);
  }
  if (const auto question = rest.find('?'); question != std::string_view::npos) {
    const auto query = rest.substr(question + 1);
    if (!allCharacters(query, isQueryCharacter))
      return false;
    query_ = std::string(query);
    rest = rest.substr(0, question);
  }
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto slash = std::min(rest.find('/'), rest.size());
    if (!parseAuthority(rest.substr(0, slash)))
      return false;
    rest = rest.substr(slash);
  }
  if (!allCharacters(rest, isPathOrSlash))
    return false;
  path_ = std::string(rest);
  const bool needsHost = scheme_ == "http" || scheme_ == "https";
  return !needsHost || !host_.empty();
}

bool URL::parseAuthority(std::string_view authority)
{
  hasAuthority_ = true;
  if (const auto at = authority.find('@'); at != std::string_view::npos) {
    const auto userInfo = authority.substr(0, at);
    if (!allCharacters(userInfo, isUserInfoCharacter))
      return false;
    userInfo_ = std::string(userInfo);
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  std::string_view portText;
  bool hasPort = false;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos)
      return false;
    const auto literal = authority.substr(1, close - 1);
    if (!isIPv6Address(literal) && !isIPvFuture(literal))
      return false;
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':')
        return false;
      hasPort = true;
      portText = authority.substr(close + 2);
    }
  } else {
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
      hasPort = true;
      portText = authority.substr(colon + 1);
      host = authority.substr(0, colon);
    }
    if (!allCharacters(host, isHostCharacter))
      return false;
  }
  if (hasPort && !parsePort(portText, port_))
    return false;
  host_ = std::string(host);
  return true;
}

URL URL::fileURL(const std::string& path)
{
  std::error_code error;
  const bool isFolder = path.empty() || path.back() == '/' || std::filesystem::is_directory(path, error);
  return fileURL(path, isFolder);
}

URL URL::fileURL(const std::string& path, bool isDirectory)
{
  // An empty path names the working directory, as "." does.
  std::string absolute = std::filesystem::absolute(std::filesystem::path(path.empty() ? "." : path)).string();
  if (absolute.ends_with("/."))
    absolute.pop_back();
  if (isDirectory && (absolute.empty() || absolute.back() != '/'))
    absolute += '/';
  while (!isDirectory && absolute.size() > 1 && absolute.back() == '/')
    absolute.pop_back();
  URL url;
  url.scheme_ = "file";
  url.hasAuthority_ = true;
  url.path_ = PercentEncoding::addingPercentEncoding(absolute, URLCharacterSet::urlPathAllowed);
  return url;
}

std::string URL::absoluteString() const
{
  std::string text = hasScheme_ ? scheme_ + ":" : std::string();
  if (hasAuthority_) {
    text += "//";
    if (userInfo_)
      text += *userInfo_ + "@";
    text += host_;
    if (port_)
      text += ":" + std::to_string(*port_);
  }
  text += path_;
  if (query_)
    text += "?" + *query_;
  if (fragment_)
    text += "#" + *fragment_;
  return text;
}

std::optional<std::string> URL::user() const
{
  if (!userInfo_)
    return std::nullopt;
  return PercentEncoding::decodeBytes(userInfo_->substr(0, userInfo_->find(':')));
}

std::optional<std::string> URL::host() const
{
  if (host_.empty())
    return std::nullopt;
  return PercentEncoding::decodeBytes(host_);
}

std::string URL::path() const
{
  std::string decoded = PercentEncoding::decodeBytes(path_);
  if (decoded.size() > 1 && decoded.back() == '/')
    decoded.pop_back();
  return decoded;
}

std::vector<URLQueryItem> URL::queryItems() const
{
  std::vector<URLQueryItem> items;
  if (!query_ || query_->empty())
    return items;
  std::string_view rest = *query_;
  while (true) {
    const auto amp = std::min(rest.find('&'), rest.size());
    const auto pair = rest.substr(0, amp);
    const auto equals = pair.find('=');
    URLQueryItem item{PercentEncoding::decodeBytes(pair.substr(0, equals)), std::nullopt};
    if (equals != std::string_view::npos)
      item.value = PercentEncoding::decodeBytes(pair.substr(equals + 1));
    items.push_back(std::move(item));
    if (amp == rest.size())
      break;
    rest = rest.substr(amp + 1);
  }
  return items;
}

std::optional<std::string> URL::fragment() const
{
  if (!fragment_)
    return std::nullopt;
  return PercentEncoding::decodeBytes(*fragment_);
}

URL URL::appendingPathComponent(std::string_view component) const
{
  std::string encoded = PercentEncoding::addingPercentEncoding(component, URLCharacterSet::urlPathAllowed);
  URL url = *this;
  if (url.path_.empty() || url.path_.back() != '/')
    url.path_ += '/';
  const auto firstKept = encoded.find_first_not_of('/');
  url.path_ += firstKept == std::string::npos ? std::string() : encoded.substr(firstKept);
  return url;
}

bool URL::isOpaque() const { return hasScheme_ && !hasAuthority_ && !path_.starts_with('/'); }

std::string URL::lastPathComponent() const
{
  if (isOpaque())
    return {};
  const std::string decoded = PercentEncoding::decodeBytes(path_);
  const auto end = decoded.find_last_not_of('/');
  if (end == std::string::npos)
    return decoded.empty() ? std::string() : std::string("/");
  const auto slash = decoded.rfind('/', end);
  const auto start = slash == std::string::npos ? 0 : slash + 1;
  return decoded.substr(start, end + 1 - start);
}

std::string URL::pathExtension() const
{
  const std::string name = lastPathComponent();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name == "/")
    return {};
  return name.substr(dot + 1);
}

bool URL::hasDirectoryPath() const { return !isOpaque() && path_.ends_with('/'); }
