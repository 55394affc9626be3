#include "core/mac/controllers/Library/SameOrigin.h"

#include "platform/foundation/CaseMapping.h"
#include "platform/foundation/URL.h"

#include <string>

namespace {

int defaultPort(const std::string& scheme) { return scheme == "http" ? 80 : scheme == "https" ? 443 : 0; }

} // namespace

bool isSameOrigin(const URL& a, const URL& b)
{
  const auto scheme = String::asciiLowercased(a.scheme());
  if (scheme != String::asciiLowercased(b.scheme()))
    return false;
  if (scheme == "file")
    return true;
  return String::asciiLowercased(a.host().value_or("")) == String::asciiLowercased(b.host().value_or("")) &&
         a.port().value_or(defaultPort(scheme)) == b.port().value_or(defaultPort(scheme));
}
