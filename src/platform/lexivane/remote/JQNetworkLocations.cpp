#include "platform/lexivane/remote/JQNetworkLocations.h"

#include "platform/foundation/PercentEncoding.h"

#include <utility>

JQNetworkLocations::JQNetworkLocations(std::map<std::string, std::string> addresses) : addresses_(std::move(addresses))
{
}

std::string JQNetworkLocations::getVestibraUrl(const std::string& returnAddress) const
{
  const auto signIn = getSsoAuthUrl();
  if (signIn.empty())
    return "";
  return signIn + (signIn.find('?') == std::string::npos ? "?" : "&") + "redirect=" +
         PercentEncoding::addingPercentEncoding(returnAddress, URLCharacterSet::urlQueryItemAllowed);
}

std::string JQNetworkLocations::address(const std::string& getterName) const
{
  const auto found = addresses_.find(getterName);
  return found == addresses_.end() ? "" : found->second;
}
