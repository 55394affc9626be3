#pragma once

#include <map>
#include <string>

// The remote service's addresses (RemoteService::locations); a missing entry is "".
class JQNetworkLocations {
public:
  explicit JQNetworkLocations(std::map<std::string, std::string> addresses);

  std::string getUserHelpUrl() const { return address("getUserHelpUrl"); }
  std::string getSupportUrl() const { return address("getSupportUrl"); }
  std::string getClassesUrl() const { return address("getClassesUrl"); }
  std::string getExploreUrl() const { return address("getExploreUrl"); }
  std::string getRegistrationUrl() const { return address("getRegistrationUrl"); }
  std::string getForgotPasswordUrl() const { return address("getForgotPasswordUrl"); }
  std::string getPrivacyPolicyUrl() const { return address("getPrivacyPolicyUrl"); }
  std::string getTermsOfServiceUrl() const { return address("getTermsOfServiceUrl"); }
  std::string getCookiesUrl() const { return address("getCookiesUrl"); }
  // The sign-in page (getSsoAuthUrl) with the address to return to; "" without one.
  std::string getVestibraUrl(const std::string& returnAddress) const;
  std::string getStoreMainUrl() const { return address("getStoreMainUrl"); }
  std::string getStoreToolbarUrl() const { return address("getStoreToolbarUrl"); }
  std::string getAskwynLearnMoreUrl() const { return address("getAskwynLearnMoreUrl"); }
  std::string getMacAppCenterSoftwareUpgradeUrl() const { return address("getMacAppCenterSoftwareUpgradeUrl"); }
  std::string getMacSoftwareUpgradeUrl() const { return address("getMacSoftwareUpgradeUrl"); }
  std::string getLibraryFeedbackSurveyUrl() const { return address("getLibraryFeedbackSurveyUrl"); }
  std::string getReaderFeedbackSurveyUrl() const { return address("getReaderFeedbackSurveyUrl"); }
  std::string getAccessibilityStatementUrl() const { return address("getAccessibilityStatementUrl"); }
  std::string getFavoritesSupportUrl() const { return address("getFavoritesSupportUrl"); }
  std::string getLibrarySupportUrl() const { return address("getLibrarySupportUrl"); }
  std::string getOnlineUrl() const { return address("getOnlineUrl"); }
  std::string getTitleSearchSupportUrl() const { return address("getTitleSearchSupportUrl"); }
  std::string getContentSearchSupportUrl() const { return address("getContentSearchSupportUrl"); }
  std::string getMissingTextbookSupportUrl() const { return address("getMissingTextbookSupportUrl"); }
  std::string getLibravoFeaturesSupportUrl() const { return address("getLibravoFeaturesSupportUrl"); }
  std::string getSsoAuthUrl() const { return address("getSsoAuthUrl"); }
  std::string getSupportEmail() const { return address("getSupportEmail"); }
  std::string getContactSupportUrl() const { return address("getContactSupportUrl"); }
  std::string getReadAloudSupportUrl() const { return address("getReadAloudSupportUrl"); }
  std::string getMarginNotesSupportUrl() const { return address("getMarginNotesSupportUrl"); }
  std::string getReaderPrefsSupportUrl() const { return address("getReaderPrefsSupportUrl"); }
  std::string getAskwynProductUrl() const { return address("getAskwynProductUrl"); }
  std::string getAccessibilityPanelBaseUrl() const { return address("getAccessibilityPanelBaseUrl"); }

private:
  std::string address(const std::string& getterName) const;

  std::map<std::string, std::string> addresses_;
};
