#include "platform/webkit/WKSecurityOrigin.h"

#include "platform/foundation/URL.h"

namespace {
int defaultPort(const std::string& scheme)
{
  if (scheme == "https")
    return 443;
  if (scheme == "http")
    return 80;
  return 0;
}
} // namespace

WKSecurityOrigin WKSecurityOrigin::fromOriginText(const std::string& text)
{
  if (text == "file://")
    return {"file", "", 0};
  const auto url = URL::parse(text);
  if (!url || url->path().size() > 1 || url->query() || url->fragment() || url->user())
    return {};
  return {url->scheme(), url->host().value_or(""), url->port().value_or(defaultPort(url->scheme()))};
}

std::string WKSecurityOrigin::text() const
{
  if (protocol.empty())
    return "null";
  std::string out = protocol + "://" + host;
  if (port != 0 && port != defaultPort(protocol))
    out += ":" + std::to_string(port);
  return out;
}
