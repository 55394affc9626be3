#pragma once

#include "core/shared/dependencies/LocationsClient.h"

#include <functional>
#include <string>
#include <vector>

// Every endpoint of the locations client, by name, each called as a screen would
// (getVestibraUrl with the edition's sign-in callback).
struct LocationsEndpoint {
  std::string name;
  std::function<Task<LocationsClient::Address>(const LocationsClient&)> call;
};

inline std::vector<LocationsEndpoint> everyLocationsEndpoint()
{
  using C = LocationsClient;
  const std::pair<const char*, C::Endpoint C::*> plain[] = {
      {"getMyAccountUrl", &C::getMyAccountUrl},
      {"getSupportUrl", &C::getSupportUrl},
      {"getClassesUrl", &C::getClassesUrl},
      {"getExploreUrl", &C::getExploreUrl},
      {"getCreateAccountUrl", &C::getCreateAccountUrl},
      {"getForgotPasswordUrl", &C::getForgotPasswordUrl},
      {"getPrivacyPolicyUrl", &C::getPrivacyPolicyUrl},
      {"getTermsOfServiceUrl", &C::getTermsOfServiceUrl},
      {"getCookiesUrl", &C::getCookiesUrl},
      {"getRegistrationUrl", &C::getRegistrationUrl},
      {"getStoreMainUrl", &C::getStoreMainUrl},
      {"getStoreToolbarUrl", &C::getStoreToolbarUrl},
      {"getAskwynLearnMoreUrl", &C::getAskwynLearnMoreUrl},
      {"getMacAppCenterSoftwareUpgradeUrl", &C::getMacAppCenterSoftwareUpgradeUrl},
      {"getMacSoftwareUpgradeUrl", &C::getMacSoftwareUpgradeUrl},
      {"getLibraryFeedbackSurveyUrl", &C::getLibraryFeedbackSurveyUrl},
      {"getReaderFeedbackSurveyUrl", &C::getReaderFeedbackSurveyUrl},
      {"getAccessibilityStatementUrl", &C::getAccessibilityStatementUrl},
      {"getFavoritesSupportUrl", &C::getFavoritesSupportUrl},
      {"getLibrarySupportUrl", &C::getLibrarySupportUrl},
      {"getOnlineUrl", &C::getOnlineUrl},
      {"getTitleSearchSupportUrl", &C::getTitleSearchSupportUrl},
      {"getContentSearchSupportUrl", &C::getContentSearchSupportUrl},
      {"getMissingTextbookSupportUrl", &C::getMissingTextbookSupportUrl},
      {"getLibravoFeaturesSupportUrl", &C::getLibravoFeaturesSupportUrl},
      {"getSsoAuthUrl", &C::getSsoAuthUrl},
      {"getSupportEmail", &C::getSupportEmail},
      {"getContactSupportUrl", &C::getContactSupportUrl},
      {"getReadAloudSupportUrl", &C::getReadAloudSupportUrl},
      {"getMarginNotesSupportUrl", &C::getMarginNotesSupportUrl},
      {"getReaderPrefsSupportUrl", &C::getReaderPrefsSupportUrl},
      {"getAskwynProductUrl", &C::getAskwynProductUrl},
      {"getAccessibilityPanelBaseUrl", &C::getAccessibilityPanelBaseUrl},
  };
  std::vector<LocationsEndpoint> endpoints;
  for (const auto& [name, field] : plain)
    endpoints.push_back({name, [field](const C& client) { return (client.*field)(); }});
  endpoints.push_back({"getVestibraUrl", [](const C& client) { return client.getVestibraUrl("lexishelf://libravo"); }});
  return endpoints;
}
