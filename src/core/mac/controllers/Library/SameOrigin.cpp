#include "core/mac/controllers/Library/SameOrigin.h"

#include "platform/foundation/URL.h"

#include <cctype>
#include <string>

namespace {

std::string lowered(std::string text)
{
  for (auto& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int defaultPort(const std::string& scheme) { return scheme == "http" ? 80 : scheme == "https" ? 443 : 0; }

} // namespace

bool isSameOrigin(const URL& a, const URL& b)
{
  const auto scheme = lowered(a.scheme());
  if (scheme != lowered(b.scheme()))
    return false;
  if (scheme == "file")
    return true;
  return lowered(a.host().value_or("")) == lowered(b.host().value_or("")) &&
         a.port().value_or(defaultPort(scheme)) == b.port().value_or(defaultPort(scheme));
}
