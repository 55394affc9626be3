#include "core/mac/controllers/Home Redesign/Home/OpenAddress.h"

#include "platform/appkit/app/NSWorkspace.h"
#include "platform/foundation/URL.h"

Task<> openAddress(LocationsClient::Endpoint endpoint, std::optional<std::string> fallback)
{
  const auto address = co_await endpoint();
  auto url = address ? URL::parse(*address) : std::nullopt;
  if (!url && fallback)
    url = URL::parse(*fallback);
  if (url)
    NSWorkspace::shared().open(*url);
}
