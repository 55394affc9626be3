#pragma once

#include <map>
#include <string>

class DemoService;

// The service's addresses. Pages of the demo service are file: URLs of its folder;
// sign-in goes to the demo's local sign-in page; a missing entry is "".
class JQNetworkLocations {
public:
  explicit JQNetworkLocations(const DemoService& service);

  std::string getUserHelpUrl() const { return address("getUserHelpUrl"); }
  std::string getSupportUrl() const { return address("getSupportUrl"); }
  std::string getClassesUrl() const { return address("getClassesUrl"); }
  std::string getExploreUrl() const { return address("getExploreUrl"); }
  std::string getRegistrationUrl() const { return address("getRegistrationUrl"); }
  std::string getForgotPasswordUrl() const { return address("getForgotPasswordUrl"); }
  std::string getPrivacyPolicyUrl() const { return address("getPrivacyPolicyUrl"); }
  std::string getTermsOfServiceUrl() const { return address("getTermsOfServiceUrl"); }
  std::string getCookiesUrl() const { return address("getCookiesUrl"); }
  // The sign-in page with the address to return to.
  std::string getVestibraUrl(const std::string& returnAddress) const;
  std::string getStoreMainUrl() const { return address("getStoreMainUrl"); }
  std::string getStoreToolbarUrl() const { return address("getStoreToolbarUrl"); }
  std::string getAskwynLearnMoreUrl() const { return address("getAskwynLearnMoreUrl"); }
  // The demo has no update feed.
  std::string getMacAppCenterSoftwareUpgradeUrl() const { return ""; }
  std::string getMacSoftwareUpgradeUrl() const { return ""; }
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
  std::string getSsoAuthUrl() const;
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
