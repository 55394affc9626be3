#pragma once

#include "core/shared/configuration/AppConfiguration.h"
#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/ObservableObject.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Bundle;

// The configuration the application runs with, built once at start from the brand
// file "<name>.json" of the bundle, the developer overrides in the user defaults
// (JQLoginServer, JQNotesServer, JQVestibraMethod, JQWhichMathJax) and the bundle's
// Info.json. Building it applies the edition's appearance rule to the application.
//
// A missing, unreadable, malformed or incomplete brand file, a value of the wrong type
// or an Info.json without the application's name throws BrandConfigurationError,
// whose description names the problem: no configuration exists then, and start-up
// ends with the fatal alert. Optional keys that are absent or of another type take
// their defaults.
class JSONAppConfiguration : public AppConfiguration, public ObservableObject {
public:
  // Makes its own analytics sink first: the one the framework logs into
  // (getAppAnalytics()).
  explicit JSONAppConfiguration(const std::string& name);
  JSONAppConfiguration(const std::string& name, const Bundle& bundle);
  ~JSONAppConfiguration() override;

  std::string brand() const override { return checked(brand_); }
  std::string brandKey() const override { return checked(brandKey_); }
  std::string companyName() const override { return checked(companyName_); }
  std::string brandColorTheme() const override { return checked(brandColorTheme_); }
  std::string urlScheme() const override { return checked(urlScheme_); }

  bool shopNowEnabled() const override { return checked(shopNowEnabled_); }
  bool showAccountEnabled() const override { return checked(showAccountEnabled_); }
  bool assignmentsEnabled() const override { return checked(assignmentsEnabled_); }
  bool appearanceEnabled() const override { return checked(appearanceEnabled_); }
  bool flashcardsEnabled() const override { return checked(flashcardsEnabled_); }

  std::string signInLogo() const override { return checked(signInLogo_); }
  std::string signInLogoLoader() const override { return checked(signInLogoLoader_); }
  std::string signInLogoAbout() const override { return checked(signInLogoAbout_); }
  bool signInFillEntireScreen() const override { return checked(signInFillEntireScreen_); }
  bool signInSkipTermsOfService() const override { return checked(signInSkipTermsOfService_); }
  bool signInEnableAccountCreation() const override { return checked(signInEnableAccountCreation_); }
  bool signInEnableSupportLink() const override { return checked(signInEnableSupportLink_); }
  bool signInUseVestiba() const override { return checked(signInUseVestiba_); }

  bool onboardingEnabled() const override { return checked(onboardingEnabled_); }

  std::string helpHeroImage() const override { return checked(helpHeroImage_); }
  bool helpEnableSupportArticles() const override { return checked(helpEnableSupportArticles_); }
  bool helpEnableSupportEmail() const override { return checked(helpEnableSupportEmail_); }
  bool helpEnableSupportPhone() const override { return checked(helpEnableSupportPhone_); }
  bool helpEnableFeedback() const override { return checked(helpEnableFeedback_); }

  std::string mainMenuLogo() const override { return checked(mainMenuLogo_); }
  bool mainMenuShowPoweredByJQT() const override { return checked(mainMenuShowPoweredByJQT_); }

  std::shared_ptr<NSImage> libraryDefaultBookCover() const override { return checked(libraryDefaultBookCover_); }

  std::vector<BrandedButton> readerBottomTabBarButtons() const override { return checked(readerBottomTabBarButtons_); }
  std::vector<BrandedButton> readerLeftTabBarButtons() const override { return checked(readerLeftTabBarButtons_); }
  bool expandBottomTabBar() const override { return checked(expandBottomTabBar_); }

  Color jqtCloud7() const override { return checked(jqtCloud7_); }
  Color jqtMagic9() const override { return checked(jqtMagic9_); }
  Color primaryColor() const override { return checked(primaryColor_); }
  Color jqtCloud3() const override { return checked(jqtCloud3_); }

  Color themeColor1A() const override { return checked(setA_[0]); }
  Color themeColor2A() const override { return checked(setA_[1]); }
  Color themeColor3A() const override { return checked(setA_[2]); }
  Color themeColor4A() const override { return checked(setA_[3]); }
  Color themeColor5A() const override { return checked(setA_[4]); }
  Color themeColor6A() const override { return checked(setA_[5]); }
  Color themeColor7A() const override { return checked(setA_[6]); }
  Color themeColor8A() const override { return checked(setA_[7]); }
  Color themeColor9A() const override { return checked(setA_[8]); }
  Color themeColor10A() const override { return checked(setA_[9]); }
  Color defaultThemeColorA() const override { return checked(defaultThemeColorA_); }
  Color themeColor1B() const override { return checked(setB_[0]); }
  Color themeColor2B() const override { return checked(setB_[1]); }
  Color themeColor3B() const override { return checked(setB_[2]); }
  Color themeColor4B() const override { return checked(setB_[3]); }
  Color themeColor5B() const override { return checked(setB_[4]); }
  Color themeColor6B() const override { return checked(setB_[5]); }
  Color themeColor7B() const override { return checked(setB_[6]); }
  Color themeColor8B() const override { return checked(setB_[7]); }
  Color themeColor9B() const override { return checked(setB_[8]); }
  Color themeColor10B() const override { return checked(setB_[9]); }
  Color defaultThemeColorB() const override { return checked(defaultThemeColorB_); }
  Color themeColor1C() const override { return checked(setC_[0]); }
  Color themeColor2C() const override { return checked(setC_[1]); }
  Color themeColor3C() const override { return checked(setC_[2]); }
  Color themeColor4C() const override { return checked(setC_[3]); }
  Color themeColor5C() const override { return checked(setC_[4]); }
  Color themeColor6C() const override { return checked(setC_[5]); }
  Color themeColor7C() const override { return checked(setC_[6]); }
  Color themeColor8C() const override { return checked(setC_[7]); }
  Color themeColor9C() const override { return checked(setC_[8]); }
  Color themeColor10C() const override { return checked(setC_[9]); }

  JQServiceTargetEnum serviceTarget() const override { return checked(serviceTarget_); }
  JQNotesTargetEnum notesTarget() const override { return checked(notesTarget_); }
  JQVestibraMethodEnum vestibraMethod() const override { return checked(vestibraMethod_); }
  bool mathJaxBeta() const override { return checked(mathJaxBeta_); }

  void setLxVersion(const std::string& version) override;
  std::string getLxVersion() const override;

  Color primaryTextColor() const override { return checked(primaryTextColor_); }

  // The framework's questions.
  JQServiceTargetEnum getServiceTarget() override { return checked(serviceTarget_); }
  JQNotesTargetEnum getNotesTarget() override { return checked(notesTarget_); }
  JQVestibraMethodEnum getVestibraMethod() override { return checked(vestibraMethod_); }
  std::string getAppBrand() override { return checked(brandKey_); }
  std::string getAppName() override { return checked(appName_); }
  std::string getAppVersion() override { return checked(appVersion_); }
  std::string getSideLoadedBooksFolder() override;
  std::vector<std::string> getInitialHighlighterNames() override;
  std::vector<JQHighlighterColorEnum> getInitialHighlighterColors() override;
  std::string getDefaultHighlighterName() override;
  std::string getAttributionDisclaimer() override { return checked(std::string()); }
  bool preferOfflineDeepLinks() override { return checked(savedPreferOfflineDeepLinks_); }
  std::vector<std::string> getBookLinkingUrlSchemes() override { return {checked(urlScheme_)}; }
  std::vector<std::string> getBookLinkingUrlHostnames() override;
  std::shared_ptr<JQAppAnalytics> getAppAnalytics() override { return checked(appAnalytics_); }
  bool useBridgeAuthentication() override { return checked(false); }
  bool enableContentControls() override { return checked(true); }
  std::string getLocalizedSelectImageLabel() override;
  bool enableSelectImage() override { return checked(flashcardsEnabled_); }
  JQEpubCustomScrollbarEnum getEpubCustomScrollbarImplementation() override
  {
    return checked(JQEpubCustomScrollbarEnum::custom);
  }
  bool useExperimentalMathjaxBeta() override { return checked(mathJaxBeta_); }

private:
  class Reader;

  template <class T> static const T& checked(const T& value)
  {
    assertMainThread("JSONAppConfiguration");
    return value;
  }

  void readDeveloperOverrides();
  void readInfo(const Bundle& bundle);
  void readBrandFile(const Reader& file);
  void applyAppearanceRule();
  void readColourSets(const Reader& file);

  std::shared_ptr<JQAppAnalytics> appAnalytics_;
  std::string lxVersion_;
  ApplicationAppearance::Observation appearanceObservation_;

  std::string brand_, brandKey_, companyName_, brandColorTheme_, urlScheme_;
  bool shopNowEnabled_ = false, showAccountEnabled_ = true, assignmentsEnabled_ = false, appearanceEnabled_ = false,
       flashcardsEnabled_ = false;
  bool savedPreferOfflineDeepLinks_ = false;
  std::string signInLogo_, signInLogoLoader_, signInLogoAbout_;
  bool signInFillEntireScreen_ = false, signInSkipTermsOfService_ = false, signInEnableAccountCreation_ = false,
       signInEnableSupportLink_ = false, signInUseVestiba_ = true;
  bool onboardingEnabled_ = false;
  std::string helpHeroImage_;
  bool helpEnableSupportArticles_ = false, helpEnableSupportEmail_ = false, helpEnableSupportPhone_ = false,
       helpEnableFeedback_ = false;
  std::string mainMenuLogo_;
  bool mainMenuShowPoweredByJQT_ = false;
  std::shared_ptr<NSImage> libraryDefaultBookCover_;
  std::vector<BrandedButton> readerBottomTabBarButtons_, readerLeftTabBarButtons_;
  bool expandBottomTabBar_ = false;
  Color jqtCloud7_, jqtMagic9_, primaryColor_, jqtCloud3_;
  std::array<Color, 10> setA_, setB_, setC_;
  Color defaultThemeColorA_, defaultThemeColorB_;
  Color primaryTextColor_;
  JQServiceTargetEnum serviceTarget_ = JQServiceTargetEnum::production;
  JQNotesTargetEnum notesTarget_{0};
  JQVestibraMethodEnum vestibraMethod_ = JQVestibraMethodEnum::platformDefault;
  bool mathJaxBeta_ = false;
  std::string appName_, appVersion_;
};
