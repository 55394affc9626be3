#include "platform/foundation/URLComponents.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"

namespace {

std::string encodedQuery(const std::vector<URLQueryItem>& items)
{
  std::string query;
  for (const auto& item : items) {
    if (!query.empty())
      query += '&';
    query += PercentEncoding::addingPercentEncoding(item.name, URLCharacterSet::urlQueryItemAllowed);
    if (item.value)
      query += "=" + PercentEncoding::addingPercentEncoding(*item.value, URLCharacterSet::urlQueryItemAllowed);
  }
  return query;
}

} // namespace

URLComponents::URLComponents(const URL& url)
    : scheme(url.scheme()),
      // An empty authority ("file:///tmp") is an empty host, so that it is rebuilt.
      host(url.hasAuthority_ ? std::optional(PercentEncoding::decodeBytes(url.host_)) : std::nullopt), port(url.port()),
      path(PercentEncoding::decodeBytes(url.percentEncodedPath())), fragment(url.fragment())
{
  if (url.query())
    queryItems = url.queryItems();
}

std::optional<URLComponents> URLComponents::parse(std::string_view text)
{
  const auto url = URL::parse(text);
  if (!url)
    return std::nullopt;
  return URLComponents(*url);
}

std::optional<URL> URLComponents::url() const
{
  if (host && !path.empty() && !path.starts_with('/'))
    return std::nullopt;
  if (!host && path.starts_with("//"))
    return std::nullopt;
  if (port && (*port < 0 || *port > 65535))
    return std::nullopt;
  std::string text = scheme + ":";
  if (host) {
    text += "//" + PercentEncoding::addingPercentEncoding(*host, URLCharacterSet::urlHostAllowed);
    if (port)
      text += ":" + std::to_string(*port);
  }
  text += PercentEncoding::addingPercentEncoding(path, URLCharacterSet::urlPathAllowed);
  if (queryItems)
    text += "?" + encodedQuery(*queryItems);
  if (fragment)
    text += "#" + PercentEncoding::addingPercentEncoding(*fragment, URLCharacterSet::urlFragmentAllowed);
  return URL::parse(text);
}
