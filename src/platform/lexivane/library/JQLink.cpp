#include "platform/lexivane/library/JQLink.h"

#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/lexivane/remote/RemoteService.h"

#include <algorithm>
#include <cctype>

namespace {

bool listed(const std::vector<std::string>& entries, const std::string& value)
{
  return std::ranges::any_of(entries, [&](const std::string& entry) {
    return !entry.empty() && String::asciiLowercased(entry) == value;
  });
}

std::string item(const URL& url, const std::string& name)
{
  for (const auto& query : url.queryItems())
    if (query.name == name)
      return query.value.value_or("");
  return "";
}

// "/<id>" with a plain book id; "" for anything else.
std::string bookIdIn(const std::string& path)
{
  if (path.size() < 2 || path.front() != '/')
    return "";
  const auto id = path.substr(1);
  return RemoteService::isValidBookId(id) ? id : "";
}

} // namespace

std::shared_ptr<JQLink> JQLink::create(const std::string& text, const Settings& settings)
{
  const auto url = URL::parse(text);
  if (!url)
    return nullptr;
  const auto scheme = url->scheme();
  const auto host = String::asciiLowercased(url->host().value_or(""));
  const auto path = url->path();
  std::shared_ptr<JQLink> link;
  const bool web = scheme == "http" || scheme == "https";
  if (scheme == "zpx" || listed(settings.bookLinkingSchemes, scheme)) {
    if (host == "book" && !bookIdIn(path).empty()) {
      link.reset(new JQLink(Kind::book, text));
      link->bookId_ = bookIdIn(path);
    } else if (host == "library" && (path.empty() || path == "/")) {
      link.reset(new JQLink(Kind::library, text));
    } else if (host == "library" && path == "/search") {
      link.reset(new JQLink(Kind::search, text));
    } else if (host == "sso" && (path.empty() || path == "/")) {
      link.reset(new JQLink(Kind::sso, text));
      link->ssoAccount_ = item(*url, "account");
      link->ssoToken_ = item(*url, "token");
    }
  } else if (scheme == "https" && listed(settings.bookLinkingHostnames, host) && path.starts_with("/book/") &&
             !bookIdIn(path.substr(5)).empty()) {
    link.reset(new JQLink(Kind::book, text));
    link->bookId_ = bookIdIn(path.substr(5));
  } else if (web || scheme == "mailto") {
    link.reset(new JQLink(Kind::system, text));
  }
  if (link) {
    link->searchTerms_ = item(*url, "q");
    if (link->isBookRequest())
      link->bookLocation_ = item(*url, "cfi");
    link->remote_ = settings.remote;
  }
  return link;
}

bool JQLink::isSSOValid() const
{
  const auto remote = remote_.lock();
  return isSSORequest() && !ssoAccount_.empty() && remote && remote->isWellFormedToken(ssoToken_);
}

bool JQLink::isSSOAuthorized() const
{
  const auto remote = remote_.lock();
  if (!isSSOValid() || !remote)
    return false;
  const auto pending = remote->pendingToken(ssoToken_, RemoteService::TokenKind::sso);
  return pending && pending->authorised && pending->accountId == ssoAccount_;
}

std::string JQLink::getIsbn(bool digitsOnly) const
{
  if (!digitsOnly)
    return bookId_;
  std::string digits;
  std::ranges::copy_if(bookId_, std::back_inserter(digits), [](unsigned char c) { return std::isdigit(c); });
  return digits;
}

std::string JQLink::description() const
{
  return redacted(text_);
}

// Item names are compared decoded, as the URL parser reads them: "tok%65n" is a token.
std::string JQLink::redacted(const std::string& text)
{
  const auto isDelimiter = [](char c) { return c == '?' || c == '&' || c == '#' || c == ';'; };
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    out += c;
    if (!isDelimiter(c))
      continue;
    std::size_t nameEnd = i;
    while (nameEnd < text.size() && text[nameEnd] != '=' && !isDelimiter(text[nameEnd]))
      ++nameEnd;
    if (nameEnd >= text.size() || text[nameEnd] != '=')
      continue;
    const auto name =
        String::asciiLowercased(PercentEncoding::decodeBytes(std::string_view(text).substr(i, nameEnd - i)));
    if (name != "access_token" && name != "token")
      continue;
    // The value runs to the next item, as the URL parser reads it: a '?' or ';' inside
    // a token is part of it.
    std::size_t valueEnd = nameEnd + 1;
    while (valueEnd < text.size() && text[valueEnd] != '&' && text[valueEnd] != '#')
      ++valueEnd;
    out.append(text, i, nameEnd + 1 - i);
    out += "REDACTED";
    i = valueEnd;
  }
  return out;
}
