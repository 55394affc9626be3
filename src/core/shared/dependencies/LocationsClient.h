#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/Task.h"

#include <functional>
#include <optional>
#include <string>

// The edition's web addresses: account, sign-in and registration pages, the library's
// web pages, the store, legal pages, help and support articles, feedback surveys, the
// software-update feed and accessibility pages. The live value asks Lexivane's
// network locations afresh at every call; an endpoint never fails: it yields no
// address and logs why. Main thread.
struct LocationsClient {
  // The address as text (an e-mail address for getSupportEmail), or none.
  using Address = std::optional<std::string>;
  using Endpoint = std::function<Task<Address>()>;

  Endpoint getMyAccountUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getMyAccountUrl"));
  Endpoint getSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getSupportUrl"));
  Endpoint getClassesUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getClassesUrl"));
  Endpoint getExploreUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getExploreUrl"));
  Endpoint getCreateAccountUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getCreateAccountUrl"));
  Endpoint getForgotPasswordUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getForgotPasswordUrl"));
  Endpoint getPrivacyPolicyUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getPrivacyPolicyUrl"));
  Endpoint getTermsOfServiceUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getTermsOfServiceUrl"));
  Endpoint getCookiesUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getCookiesUrl"));
  // The web sign-in page, given the address the sign-in returns to.
  std::function<Task<Address>(std::string)> getVestibraUrl =
      unimplemented<Task<Address>(std::string)>(DECLARATION("LocationsClient.getVestibraUrl"), placeholder(Address()));
  Endpoint getRegistrationUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getRegistrationUrl"));
  Endpoint getStoreMainUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getStoreMainUrl"));
  Endpoint getStoreToolbarUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getStoreToolbarUrl"));
  Endpoint getAskwynLearnMoreUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getAskwynLearnMoreUrl"));
  Endpoint getMacAppCenterSoftwareUpgradeUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getMacAppCenterSoftwareUpgradeUrl"));
  Endpoint getMacSoftwareUpgradeUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getMacSoftwareUpgradeUrl"));
  Endpoint getLibraryFeedbackSurveyUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getLibraryFeedbackSurveyUrl"));
  Endpoint getReaderFeedbackSurveyUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getReaderFeedbackSurveyUrl"));
  Endpoint getAccessibilityStatementUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getAccessibilityStatementUrl"));
  Endpoint getFavoritesSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getFavoritesSupportUrl"));
  Endpoint getLibrarySupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getLibrarySupportUrl"));
  Endpoint getOnlineUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getOnlineUrl"));
  Endpoint getTitleSearchSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getTitleSearchSupportUrl"));
  Endpoint getContentSearchSupportUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getContentSearchSupportUrl"));
  Endpoint getMissingTextbookSupportUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getMissingTextbookSupportUrl"));
  Endpoint getLibravoFeaturesSupportUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getLibravoFeaturesSupportUrl"));
  Endpoint getSsoAuthUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getSsoAuthUrl"));
  Endpoint getSupportEmail = unimplementedEndpoint(DECLARATION("LocationsClient.getSupportEmail"));
  Endpoint getContactSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getContactSupportUrl"));
  Endpoint getReadAloudSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getReadAloudSupportUrl"));
  Endpoint getMarginNotesSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getMarginNotesSupportUrl"));
  Endpoint getReaderPrefsSupportUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getReaderPrefsSupportUrl"));
  Endpoint getAskwynProductUrl = unimplementedEndpoint(DECLARATION("LocationsClient.getAskwynProductUrl"));
  // A base address to which the caller adds the book.
  Endpoint getAccessibilityPanelBaseUrl =
      unimplementedEndpoint(DECLARATION("LocationsClient.getAccessibilityPanelBaseUrl"));

  // Reports its use, then yields no address.
  static Endpoint unimplementedEndpoint(Declaration endpoint);
};

class DependencyValues;
const LocationsClient& locations(const DependencyValues& values);
void setLocations(DependencyValues& values, LocationsClient client);

// Tests and previews get the all-default client, made afresh at each read.
template <>
struct DependencyKey<LocationsClient> {
  static LocationsClient liveValue();
  static LocationsClient testValue() { return LocationsClient(); }
  static LocationsClient previewValue() { return LocationsClient(); }
};
