// An update feed as the update check reads it: text that is no feed is refused, and
// every release of a feed has a version and at most an https page.
#include "platform/update/Appcast.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const auto appcast = Appcast::parse(Data(data, data + size));
  if (!appcast)
    return 0;
  for (const auto& item : appcast->items) {
    if (item.versionString.empty() || item.displayVersionString.empty())
      std::abort();
    if (item.infoURL && item.infoURL->scheme() != "https")
      std::abort();
  }
  return 0;
}
