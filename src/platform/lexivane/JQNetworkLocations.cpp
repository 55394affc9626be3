#include "platform/lexivane/JQNetworkLocations.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/lexivane/demo/DemoService.h"

namespace {

constexpr const char* signInPage = "lexivane-demo:signin";

} // namespace

JQNetworkLocations::JQNetworkLocations(const DemoService& service)
{
  for (const auto& entry : service.locations())
    addresses_[entry.first] = service.locationAddress(entry.first);
}

std::string JQNetworkLocations::getVestibraUrl(const std::string& returnAddress) const
{
  std::string url = signInPage;
  url += "?redirect=";
  url += PercentEncoding::addingPercentEncoding(returnAddress, URLCharacterSet::urlQueryItemAllowed);
  return url;
}

std::string JQNetworkLocations::getSsoAuthUrl() const
{
  return signInPage;
}

std::string JQNetworkLocations::address(const std::string& getterName) const
{
  const auto found = addresses_.find(getterName);
  return found == addresses_.end() ? "" : found->second;
}
