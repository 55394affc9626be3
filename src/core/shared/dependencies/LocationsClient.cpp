#include "core/shared/dependencies/LocationsClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/remote/JQNetworkLocations.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

using Address = LocationsClient::Address;
using Read = std::function<std::string(const JQNetworkLocations&)>;

constexpr const char* client = "LocationsClient";

std::string describe(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const LexivaneError& lexivane) {
    return lexivane.localizedDescription();
  } catch (const std::exception& other) {
    return other.what();
  } catch (...) {
  }
  return "Unknown error";
}

// Every awaited task is named first: g++ 12 destroys temporaries of a co_await
// expression twice (the awaited task, or an argument of the call that made it).

// One request for the session's locations, then one getter of them.
Task<Address> readLocation(Read read)
{
  assertMainThread("LocationsClient");
  std::shared_ptr<JQNetworkLocations> locations;
  if (const auto session = LexivaneSession::shared()) {
    try {
      auto request = session->getLocations();
      locations = co_await request;
    } catch (...) {
      os_log(OSLogType::error, Log::error(), "%s location error - %s", client, describe(std::current_exception()));
      co_return std::nullopt;
    }
  }
  if (!locations) {
    os_log(OSLogType::error, Log::error(), "%s unable to get Lexivane locations", client);
    co_return std::nullopt;
  }
  co_return read(*locations);
}

Task<Address> readLocation(std::string (JQNetworkLocations::*getter)() const)
{
  return readLocation([getter](const JQNetworkLocations& locations) { return (locations.*getter)(); });
}

// The address as the signed-in user reaches it.
Task<Address> readRedirect(std::string address)
{
  const auto session = LexivaneSession::shared();
  const auto user = session ? session->user() : nullptr;
  if (!user) {
    os_log(OSLogType::error, Log::error(), "%s unable to get Lexivane user", client);
    co_return std::nullopt;
  }
  try {
    auto redirect = user->getRedirect(std::move(address));
    co_return co_await redirect;
  } catch (...) {
    os_log(OSLogType::error, Log::error(), "%s redirect error - %s", client, describe(std::current_exception()));
  }
  co_return std::nullopt;
}

// The language the web pages are asked for. The web sign-in wants the locale's parts
// joined by "-".
std::string userLocale(bool hyphenated)
{
  const auto preferred = Bundle::main().preferredLocalizations();
  if (!preferred.empty())
    return preferred.front();
  auto identifier = Locale::current().identifier();
  if (hyphenated)
    std::replace(identifier.begin(), identifier.end(), '_', '-');
  return identifier;
}

// Appended as it stands: the addresses that get it already carry a query.
std::string withLocale(std::string address, const std::string& locale)
{
  return address + "&locale=" + locale;
}

std::string replacingRedirectPlaceholder(std::string text)
{
  static const std::string placeholder = "{url-to-redirect-to}";
  static const std::string target = "zpx://";
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + target.size()))
    text.replace(at, placeholder.size(), target);
  return text;
}

Task<Address> myAccountUrl()
{
  auto read = readLocation(&JQNetworkLocations::getUserHelpUrl);
  const auto address = co_await read;
  if (!address)
    co_return std::nullopt;
  auto redirect = readRedirect(*address);
  co_return co_await redirect;
}

Task<Address> exploreUrl()
{
  const auto locale = userLocale(false);
  auto read = readLocation(&JQNetworkLocations::getExploreUrl);
  const auto address = co_await read;
  if (!address)
    co_return std::nullopt;
  auto redirect = readRedirect(withLocale(*address, locale));
  co_return co_await redirect;
}

Task<Address> vestibraUrl(std::string returnAddress)
{
  const auto locale = userLocale(true);
  auto read = readLocation(
      [returnAddress](const JQNetworkLocations& locations) { return locations.getVestibraUrl(returnAddress); });
  const auto address = co_await read;
  if (!address)
    co_return std::nullopt;
  co_return withLocale(*address, locale);
}

Task<Address> registrationUrl()
{
  auto read = readLocation(&JQNetworkLocations::getRegistrationUrl);
  const auto address = co_await read;
  if (!address)
    co_return std::nullopt;
  co_return replacingRedirectPlaceholder(*address);
}

LocationsClient::Endpoint plain(std::string (JQNetworkLocations::*getter)() const)
{
  return [getter] { return readLocation(getter); };
}

LocationsClient makeLiveLocationsClient()
{
  using L = JQNetworkLocations;
  return {
      .getMyAccountUrl = &myAccountUrl,
      .getSupportUrl = plain(&L::getSupportUrl),
      .getClassesUrl = plain(&L::getClassesUrl),
      .getExploreUrl = &exploreUrl,
      .getCreateAccountUrl = &registrationUrl,
      .getForgotPasswordUrl = plain(&L::getForgotPasswordUrl),
      .getPrivacyPolicyUrl = plain(&L::getPrivacyPolicyUrl),
      .getTermsOfServiceUrl = plain(&L::getTermsOfServiceUrl),
      .getCookiesUrl = plain(&L::getCookiesUrl),
      .getVestibraUrl = &vestibraUrl,
      .getRegistrationUrl = &registrationUrl,
      .getStoreMainUrl = plain(&L::getStoreMainUrl),
      .getStoreToolbarUrl = plain(&L::getStoreToolbarUrl),
      .getAskwynLearnMoreUrl = plain(&L::getAskwynLearnMoreUrl),
      .getMacAppCenterSoftwareUpgradeUrl = plain(&L::getMacAppCenterSoftwareUpgradeUrl),
      .getMacSoftwareUpgradeUrl = plain(&L::getMacSoftwareUpgradeUrl),
      .getLibraryFeedbackSurveyUrl = plain(&L::getLibraryFeedbackSurveyUrl),
      .getReaderFeedbackSurveyUrl = plain(&L::getReaderFeedbackSurveyUrl),
      .getAccessibilityStatementUrl = plain(&L::getAccessibilityStatementUrl),
      .getFavoritesSupportUrl = plain(&L::getFavoritesSupportUrl),
      .getLibrarySupportUrl = plain(&L::getLibrarySupportUrl),
      .getOnlineUrl = plain(&L::getOnlineUrl),
      .getTitleSearchSupportUrl = plain(&L::getTitleSearchSupportUrl),
      .getContentSearchSupportUrl = plain(&L::getContentSearchSupportUrl),
      .getMissingTextbookSupportUrl = plain(&L::getMissingTextbookSupportUrl),
      .getLibravoFeaturesSupportUrl = plain(&L::getLibravoFeaturesSupportUrl),
      .getSsoAuthUrl = plain(&L::getSsoAuthUrl),
      .getSupportEmail = plain(&L::getSupportEmail),
      .getContactSupportUrl = plain(&L::getContactSupportUrl),
      .getReadAloudSupportUrl = plain(&L::getReadAloudSupportUrl),
      .getMarginNotesSupportUrl = plain(&L::getMarginNotesSupportUrl),
      .getReaderPrefsSupportUrl = plain(&L::getReaderPrefsSupportUrl),
      .getAskwynProductUrl = plain(&L::getAskwynProductUrl),
      .getAccessibilityPanelBaseUrl = plain(&L::getAccessibilityPanelBaseUrl),
  };
}

} // namespace

LocationsClient::Endpoint LocationsClient::unimplementedEndpoint(Declaration endpoint)
{
  return unimplemented<Task<Address>()>(endpoint, placeholder(Address()));
}

LocationsClient DependencyKey<LocationsClient>::liveValue()
{
  static const LocationsClient shared = makeLiveLocationsClient();
  return shared;
}

const LocationsClient& locations(const DependencyValues& values) { return values.get<LocationsClient>(); }

void setLocations(DependencyValues& values, LocationsClient client) { values.set(std::move(client)); }
