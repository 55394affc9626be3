#pragma once

#include "core/shared/configuration/AppConfiguration.h"
#include "core/mac/ui/AppTheme.h"
#include "platform/foundation/MainThread.h"
#include "platform/reactive/ObservableObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A complete configuration fixed in code, for previews and tests: no brand file, user
// default or environment is read. Every property can be replaced; the answers to the
// framework's questions stay fixed whatever the properties hold.
class MockAppConfiguration : public AppConfiguration, public ObservableObject {
public:
  MockAppConfiguration();

  // The three packed ramps all hold Palette::orange, while the colour properties carry
  // the sky, orange and magic sets.
  const AppTheme& theme() const { return checked(theme_); }

  bool signInUseVestiba() const override { return checked(signInUseVestiba_); }
  void setSignInUseVestiba(bool value)
  {
    assertMainThread("MockAppConfiguration");
    signInUseVestiba_ = std::move(value);
  }
  bool shopNowEnabled() const override { return checked(shopNowEnabled_); }
  void setShopNowEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    shopNowEnabled_ = std::move(value);
  }
  bool showAccountEnabled() const override { return checked(showAccountEnabled_); }
  void setShowAccountEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    showAccountEnabled_ = std::move(value);
  }
  bool assignmentsEnabled() const override { return checked(assignmentsEnabled_); }
  void setAssignmentsEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    assignmentsEnabled_ = std::move(value);
  }
  bool appearanceEnabled() const override { return checked(appearanceEnabled_); }
  void setAppearanceEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    appearanceEnabled_ = std::move(value);
  }
  std::string signInLogo() const override { return checked(signInLogo_); }
  void setSignInLogo(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    signInLogo_ = std::move(value);
  }
  std::string signInLogoLoader() const override { return checked(signInLogoLoader_); }
  void setSignInLogoLoader(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    signInLogoLoader_ = std::move(value);
  }
  std::string signInLogoAbout() const override { return checked(signInLogoAbout_); }
  void setSignInLogoAbout(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    signInLogoAbout_ = std::move(value);
  }
  bool signInFillEntireScreen() const override { return checked(signInFillEntireScreen_); }
  void setSignInFillEntireScreen(bool value)
  {
    assertMainThread("MockAppConfiguration");
    signInFillEntireScreen_ = std::move(value);
  }
  bool signInSkipTermsOfService() const override { return checked(signInSkipTermsOfService_); }
  void setSignInSkipTermsOfService(bool value)
  {
    assertMainThread("MockAppConfiguration");
    signInSkipTermsOfService_ = std::move(value);
  }
  bool signInEnableAccountCreation() const override { return checked(signInEnableAccountCreation_); }
  void setSignInEnableAccountCreation(bool value)
  {
    assertMainThread("MockAppConfiguration");
    signInEnableAccountCreation_ = std::move(value);
  }
  bool signInEnableSupportLink() const override { return checked(signInEnableSupportLink_); }
  void setSignInEnableSupportLink(bool value)
  {
    assertMainThread("MockAppConfiguration");
    signInEnableSupportLink_ = std::move(value);
  }
  bool onboardingEnabled() const override { return checked(onboardingEnabled_); }
  void setOnboardingEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    onboardingEnabled_ = std::move(value);
  }
  std::string helpHeroImage() const override { return checked(helpHeroImage_); }
  void setHelpHeroImage(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    helpHeroImage_ = std::move(value);
  }
  bool helpEnableSupportArticles() const override { return checked(helpEnableSupportArticles_); }
  void setHelpEnableSupportArticles(bool value)
  {
    assertMainThread("MockAppConfiguration");
    helpEnableSupportArticles_ = std::move(value);
  }
  bool helpEnableSupportPhone() const override { return checked(helpEnableSupportPhone_); }
  void setHelpEnableSupportPhone(bool value)
  {
    assertMainThread("MockAppConfiguration");
    helpEnableSupportPhone_ = std::move(value);
  }
  bool helpEnableFeedback() const override { return checked(helpEnableFeedback_); }
  void setHelpEnableFeedback(bool value)
  {
    assertMainThread("MockAppConfiguration");
    helpEnableFeedback_ = std::move(value);
  }
  std::string mainMenuLogo() const override { return checked(mainMenuLogo_); }
  void setMainMenuLogo(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    mainMenuLogo_ = std::move(value);
  }
  bool mainMenuShowPoweredByJQT() const override { return checked(mainMenuShowPoweredByJQT_); }
  void setMainMenuShowPoweredByJQT(bool value)
  {
    assertMainThread("MockAppConfiguration");
    mainMenuShowPoweredByJQT_ = std::move(value);
  }
  std::shared_ptr<NSImage> libraryDefaultBookCover() const override { return checked(libraryDefaultBookCover_); }
  void setLibraryDefaultBookCover(std::shared_ptr<NSImage> value)
  {
    assertMainThread("MockAppConfiguration");
    libraryDefaultBookCover_ = std::move(value);
  }
  std::vector<BrandedButton> readerBottomTabBarButtons() const override { return checked(readerBottomTabBarButtons_); }
  void setReaderBottomTabBarButtons(std::vector<BrandedButton> value)
  {
    assertMainThread("MockAppConfiguration");
    readerBottomTabBarButtons_ = std::move(value);
  }
  std::vector<BrandedButton> readerLeftTabBarButtons() const override { return checked(readerLeftTabBarButtons_); }
  void setReaderLeftTabBarButtons(std::vector<BrandedButton> value)
  {
    assertMainThread("MockAppConfiguration");
    readerLeftTabBarButtons_ = std::move(value);
  }
  bool expandBottomTabBar() const override { return checked(expandBottomTabBar_); }
  void setExpandBottomTabBar(bool value)
  {
    assertMainThread("MockAppConfiguration");
    expandBottomTabBar_ = std::move(value);
  }
  // The mock's own sink, which it never hands to the framework (getAppAnalytics()).
  const std::shared_ptr<JQAppAnalytics>& appAnalytics() const { return checked(appAnalytics_); }
  std::string brand() const override { return checked(brand_); }
  void setBrand(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    brand_ = std::move(value);
  }
  std::string brandKey() const override { return checked(brandKey_); }
  void setBrandKey(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    brandKey_ = std::move(value);
  }
  std::string companyName() const override { return checked(companyName_); }
  void setCompanyName(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    companyName_ = std::move(value);
  }
  std::string brandColorTheme() const override { return checked(brandColorTheme_); }
  void setBrandColorTheme(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    brandColorTheme_ = std::move(value);
  }
  std::string urlScheme() const override { return checked(urlScheme_); }
  void setUrlScheme(std::string value)
  {
    assertMainThread("MockAppConfiguration");
    urlScheme_ = std::move(value);
  }
  bool showPoweredByJQT() const { return checked(showPoweredByJQT_); }
  void setShowPoweredByJQT(bool value)
  {
    assertMainThread("MockAppConfiguration");
    showPoweredByJQT_ = std::move(value);
  }
  bool showCollectionCards() const { return checked(showCollectionCards_); }
  void setShowCollectionCards(bool value)
  {
    assertMainThread("MockAppConfiguration");
    showCollectionCards_ = std::move(value);
  }
  bool readerIsMarkupEnabled() const { return checked(readerIsMarkupEnabled_); }
  void setReaderIsMarkupEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    readerIsMarkupEnabled_ = std::move(value);
  }
  bool flashcardsEnabled() const override { return checked(flashcardsEnabled_); }
  void setFlashcardsEnabled(bool value)
  {
    assertMainThread("MockAppConfiguration");
    flashcardsEnabled_ = std::move(value);
  }
  bool helpShouldRelyOnSupportURL() const { return checked(helpShouldRelyOnSupportURL_); }
  void setHelpShouldRelyOnSupportURL(bool value)
  {
    assertMainThread("MockAppConfiguration");
    helpShouldRelyOnSupportURL_ = std::move(value);
  }
  bool helpEnableSupportEmail() const override { return checked(helpEnableSupportEmail_); }
  void setHelpEnableSupportEmail(bool value)
  {
    assertMainThread("MockAppConfiguration");
    helpEnableSupportEmail_ = std::move(value);
  }
  Color themeColor1A() const override { return checked(themeColor1A_); }
  void setThemeColor1A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor1A_ = std::move(value);
  }
  Color themeColor2A() const override { return checked(themeColor2A_); }
  void setThemeColor2A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor2A_ = std::move(value);
  }
  Color themeColor3A() const override { return checked(themeColor3A_); }
  void setThemeColor3A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor3A_ = std::move(value);
  }
  Color themeColor4A() const override { return checked(themeColor4A_); }
  void setThemeColor4A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor4A_ = std::move(value);
  }
  Color themeColor5A() const override { return checked(themeColor5A_); }
  void setThemeColor5A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor5A_ = std::move(value);
  }
  Color themeColor6A() const override { return checked(themeColor6A_); }
  void setThemeColor6A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor6A_ = std::move(value);
  }
  Color themeColor7A() const override { return checked(themeColor7A_); }
  void setThemeColor7A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor7A_ = std::move(value);
  }
  Color themeColor8A() const override { return checked(themeColor8A_); }
  void setThemeColor8A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor8A_ = std::move(value);
  }
  Color themeColor9A() const override { return checked(themeColor9A_); }
  void setThemeColor9A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor9A_ = std::move(value);
  }
  Color themeColor10A() const override { return checked(themeColor10A_); }
  void setThemeColor10A(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor10A_ = std::move(value);
  }
  Color defaultThemeColorA() const override { return checked(defaultThemeColorA_); }
  void setDefaultThemeColorA(Color value)
  {
    assertMainThread("MockAppConfiguration");
    defaultThemeColorA_ = std::move(value);
  }
  Color themeColor1B() const override { return checked(themeColor1B_); }
  void setThemeColor1B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor1B_ = std::move(value);
  }
  Color themeColor2B() const override { return checked(themeColor2B_); }
  void setThemeColor2B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor2B_ = std::move(value);
  }
  Color themeColor3B() const override { return checked(themeColor3B_); }
  void setThemeColor3B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor3B_ = std::move(value);
  }
  Color themeColor4B() const override { return checked(themeColor4B_); }
  void setThemeColor4B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor4B_ = std::move(value);
  }
  Color themeColor5B() const override { return checked(themeColor5B_); }
  void setThemeColor5B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor5B_ = std::move(value);
  }
  Color themeColor6B() const override { return checked(themeColor6B_); }
  void setThemeColor6B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor6B_ = std::move(value);
  }
  Color themeColor7B() const override { return checked(themeColor7B_); }
  void setThemeColor7B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor7B_ = std::move(value);
  }
  Color themeColor8B() const override { return checked(themeColor8B_); }
  void setThemeColor8B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor8B_ = std::move(value);
  }
  Color themeColor9B() const override { return checked(themeColor9B_); }
  void setThemeColor9B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor9B_ = std::move(value);
  }
  Color themeColor10B() const override { return checked(themeColor10B_); }
  void setThemeColor10B(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor10B_ = std::move(value);
  }
  Color defaultThemeColorB() const override { return checked(defaultThemeColorB_); }
  void setDefaultThemeColorB(Color value)
  {
    assertMainThread("MockAppConfiguration");
    defaultThemeColorB_ = std::move(value);
  }
  Color themeColor1C() const override { return checked(themeColor1C_); }
  void setThemeColor1C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor1C_ = std::move(value);
  }
  Color themeColor2C() const override { return checked(themeColor2C_); }
  void setThemeColor2C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor2C_ = std::move(value);
  }
  Color themeColor3C() const override { return checked(themeColor3C_); }
  void setThemeColor3C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor3C_ = std::move(value);
  }
  Color themeColor4C() const override { return checked(themeColor4C_); }
  void setThemeColor4C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor4C_ = std::move(value);
  }
  Color themeColor5C() const override { return checked(themeColor5C_); }
  void setThemeColor5C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor5C_ = std::move(value);
  }
  Color themeColor6C() const override { return checked(themeColor6C_); }
  void setThemeColor6C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor6C_ = std::move(value);
  }
  Color themeColor7C() const override { return checked(themeColor7C_); }
  void setThemeColor7C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor7C_ = std::move(value);
  }
  Color themeColor8C() const override { return checked(themeColor8C_); }
  void setThemeColor8C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor8C_ = std::move(value);
  }
  Color themeColor9C() const override { return checked(themeColor9C_); }
  void setThemeColor9C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor9C_ = std::move(value);
  }
  Color themeColor10C() const override { return checked(themeColor10C_); }
  void setThemeColor10C(Color value)
  {
    assertMainThread("MockAppConfiguration");
    themeColor10C_ = std::move(value);
  }
  Color defaultThemeColorC() const { return checked(defaultThemeColorC_); }
  void setDefaultThemeColorC(Color value)
  {
    assertMainThread("MockAppConfiguration");
    defaultThemeColorC_ = std::move(value);
  }
  Color jqtFrost1() const { return checked(jqtFrost1_); }
  void setJqtFrost1(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtFrost1_ = std::move(value);
  }
  Color jqtFrost5() const { return checked(jqtFrost5_); }
  void setJqtFrost5(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtFrost5_ = std::move(value);
  }
  Color jqtFrost8() const { return checked(jqtFrost8_); }
  void setJqtFrost8(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtFrost8_ = std::move(value);
  }
  Color jqtCloud1() const { return checked(jqtCloud1_); }
  void setJqtCloud1(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud1_ = std::move(value);
  }
  Color jqtCloud2() const { return checked(jqtCloud2_); }
  void setJqtCloud2(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud2_ = std::move(value);
  }
  Color jqtCloud3() const override { return checked(jqtCloud3_); }
  void setJqtCloud3(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud3_ = std::move(value);
  }
  Color jqtCloud4() const { return checked(jqtCloud4_); }
  void setJqtCloud4(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud4_ = std::move(value);
  }
  Color jqtCloud5() const { return checked(jqtCloud5_); }
  void setJqtCloud5(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud5_ = std::move(value);
  }
  Color jqtCloud6() const { return checked(jqtCloud6_); }
  void setJqtCloud6(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud6_ = std::move(value);
  }
  Color jqtCloud7() const override { return checked(jqtCloud7_); }
  void setJqtCloud7(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud7_ = std::move(value);
  }
  Color jqtCloud9() const { return checked(jqtCloud9_); }
  void setJqtCloud9(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud9_ = std::move(value);
  }
  Color jqtCloud10() const { return checked(jqtCloud10_); }
  void setJqtCloud10(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud10_ = std::move(value);
  }
  Color jqtGrass1() const { return checked(jqtGrass1_); }
  void setJqtGrass1(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtGrass1_ = std::move(value);
  }
  Color jqtGrass2() const { return checked(jqtGrass2_); }
  void setJqtGrass2(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtGrass2_ = std::move(value);
  }
  Color jqtEggplant7() const { return checked(jqtEggplant7_); }
  void setJqtEggplant7(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtEggplant7_ = std::move(value);
  }
  Color jqtCherry1() const { return checked(jqtCherry1_); }
  void setJqtCherry1(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCherry1_ = std::move(value);
  }
  Color jqtCherry2() const { return checked(jqtCherry2_); }
  void setJqtCherry2(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCherry2_ = std::move(value);
  }
  Color jqtNinja8() const { return checked(jqtNinja8_); }
  void setJqtNinja8(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtNinja8_ = std::move(value);
  }
  Color jqtNinja9() const { return checked(jqtNinja9_); }
  void setJqtNinja9(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtNinja9_ = std::move(value);
  }
  Color jqtNinja10() const { return checked(jqtNinja10_); }
  void setJqtNinja10(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtNinja10_ = std::move(value);
  }
  Color jqtNinja11() const { return checked(jqtNinja11_); }
  void setJqtNinja11(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtNinja11_ = std::move(value);
  }
  Color jqtMagic1() const { return checked(jqtMagic1_); }
  void setJqtMagic1(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtMagic1_ = std::move(value);
  }
  Color jqtMagic2() const { return checked(jqtMagic2_); }
  void setJqtMagic2(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtMagic2_ = std::move(value);
  }
  Color jqtMagic9() const override { return checked(jqtMagic9_); }
  void setJqtMagic9(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtMagic9_ = std::move(value);
  }
  Color jqtMagic10() const { return checked(jqtMagic10_); }
  void setJqtMagic10(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtMagic10_ = std::move(value);
  }
  Color backgroundColor() const { return checked(backgroundColor_); }
  void setBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    backgroundColor_ = std::move(value);
  }
  Color secondaryBackgroundColor() const { return checked(secondaryBackgroundColor_); }
  void setSecondaryBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    secondaryBackgroundColor_ = std::move(value);
  }
  Color tertiaryBackgroundColor() const { return checked(tertiaryBackgroundColor_); }
  void setTertiaryBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    tertiaryBackgroundColor_ = std::move(value);
  }
  Color libraryBackgroundColor() const { return checked(libraryBackgroundColor_); }
  void setLibraryBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    libraryBackgroundColor_ = std::move(value);
  }
  Color nullScreenBackgroundColor() const { return checked(nullScreenBackgroundColor_); }
  void setNullScreenBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    nullScreenBackgroundColor_ = std::move(value);
  }
  Color jqtCloud6TextColor() const { return checked(jqtCloud6TextColor_); }
  void setJqtCloud6TextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud6TextColor_ = std::move(value);
  }
  Color jqtCloud8TextColor() const { return checked(jqtCloud8TextColor_); }
  void setJqtCloud8TextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud8TextColor_ = std::move(value);
  }
  Color jqtCloud9TextColor() const { return checked(jqtCloud9TextColor_); }
  void setJqtCloud9TextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    jqtCloud9TextColor_ = std::move(value);
  }
  Color primaryTextColor() const override { return checked(primaryTextColor_); }
  void setPrimaryTextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    primaryTextColor_ = std::move(value);
  }
  Color secondaryTextColor() const { return checked(secondaryTextColor_); }
  void setSecondaryTextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    secondaryTextColor_ = std::move(value);
  }
  Color tertiaryTextColor() const { return checked(tertiaryTextColor_); }
  void setTertiaryTextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    tertiaryTextColor_ = std::move(value);
  }
  Color linkTextColor() const { return checked(linkTextColor_); }
  void setLinkTextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    linkTextColor_ = std::move(value);
  }
  Color primaryColor() const override { return checked(primaryColor_); }
  void setPrimaryColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    primaryColor_ = std::move(value);
  }
  Color secondaryColor() const { return checked(secondaryColor_); }
  void setSecondaryColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    secondaryColor_ = std::move(value);
  }
  Color tapAnimationColor() const { return checked(tapAnimationColor_); }
  void setTapAnimationColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    tapAnimationColor_ = std::move(value);
  }
  Color grayAccentColor() const { return checked(grayAccentColor_); }
  void setGrayAccentColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    grayAccentColor_ = std::move(value);
  }
  Color successColor() const { return checked(successColor_); }
  void setSuccessColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    successColor_ = std::move(value);
  }
  Color errorBackgroundColor() const { return checked(errorBackgroundColor_); }
  void setErrorBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    errorBackgroundColor_ = std::move(value);
  }
  Color errorTextColor() const { return checked(errorTextColor_); }
  void setErrorTextColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    errorTextColor_ = std::move(value);
  }
  Color placeholderColor() const { return checked(placeholderColor_); }
  void setPlaceholderColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    placeholderColor_ = std::move(value);
  }
  Color readAloudColor() const { return checked(readAloudColor_); }
  void setReadAloudColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    readAloudColor_ = std::move(value);
  }
  Color readAloudSpeedSliderBackgroundColor() const { return checked(readAloudSpeedSliderBackgroundColor_); }
  void setReadAloudSpeedSliderBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    readAloudSpeedSliderBackgroundColor_ = std::move(value);
  }
  Color readAloudSpeedSliderTintColor() const { return checked(readAloudSpeedSliderTintColor_); }
  void setReadAloudSpeedSliderTintColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    readAloudSpeedSliderTintColor_ = std::move(value);
  }
  Color textSizeSliderBackgroundColor() const { return checked(textSizeSliderBackgroundColor_); }
  void setTextSizeSliderBackgroundColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    textSizeSliderBackgroundColor_ = std::move(value);
  }
  Color textSizeSliderTintColor() const { return checked(textSizeSliderTintColor_); }
  void setTextSizeSliderTintColor(Color value)
  {
    assertMainThread("MockAppConfiguration");
    textSizeSliderTintColor_ = std::move(value);
  }
  JQServiceTargetEnum serviceTarget() const override { return checked(serviceTarget_); }
  void setServiceTarget(JQServiceTargetEnum value)
  {
    assertMainThread("MockAppConfiguration");
    serviceTarget_ = std::move(value);
  }
  JQNotesTargetEnum notesTarget() const override { return checked(notesTarget_); }
  void setNotesTarget(JQNotesTargetEnum value)
  {
    assertMainThread("MockAppConfiguration");
    notesTarget_ = std::move(value);
  }
  JQVestibraMethodEnum vestibraMethod() const override { return checked(vestibraMethod_); }
  void setVestibraMethod(JQVestibraMethodEnum value)
  {
    assertMainThread("MockAppConfiguration");
    vestibraMethod_ = std::move(value);
  }

  bool mathJaxBeta() const override { return checked(false); }
  void setLxVersion(const std::string& version) override;
  std::string getLxVersion() const override { return checked(lxVersion_); }

  // The framework's questions; the rest keep the framework's defaults.
  JQServiceTargetEnum getServiceTarget() override { return checked(JQServiceTargetEnum::production); }
  JQNotesTargetEnum getNotesTarget() override { return checked(JQNotesTargetEnum(0)); }
  JQVestibraMethodEnum getVestibraMethod() override { return checked(JQVestibraMethodEnum::platformDefault); }
  std::string getAppBrand() override { return checked(std::string("jqt")); }
  std::string getAppName() override { return checked(std::string("Libravo")); }
  std::string getAppVersion() override { return checked(std::string("1.0")); }
  std::string getSideLoadedBooksFolder() override { return checked(std::string(" ")); }
  std::vector<std::string> getInitialHighlighterNames() override { return {checked(std::string("one"))}; }
  std::vector<JQHighlighterColorEnum> getInitialHighlighterColors() override
  {
    return {checked(JQHighlighterColorEnum(5))};
  }
  std::string getDefaultHighlighterName() override { return checked(std::string("default")); }
  std::string getAttributionDisclaimer() override { return checked(std::string("disclaimer")); }
  bool preferOfflineDeepLinks() override { return checked(false); }
  std::vector<std::string> getBookLinkingUrlSchemes() override
  {
    return {checked(std::string("booklinkingurlscheme"))};
  }
  std::vector<std::string> getBookLinkingUrlHostnames() override
  {
    return {checked(std::string("booklinkingurlhostnames"))};
  }
  std::shared_ptr<JQAppAnalytics> getAppAnalytics() override { return checked(std::shared_ptr<JQAppAnalytics>()); }
  bool useBridgeAuthentication() override { return checked(false); }
  bool enableContentControls() override { return checked(false); }
  std::string getLocalizedSelectImageLabel() override { return checked(std::string("localizedselectimagelabel")); }
  bool enableSelectImage() override { return checked(false); }
  bool useExperimentalMathjaxBeta() override { return checked(false); }

private:
  template <class T> static const T& checked(const T& value)
  {
    assertMainThread("MockAppConfiguration");
    return value;
  }

  AppTheme theme_;
  bool signInUseVestiba_;
  bool shopNowEnabled_;
  bool showAccountEnabled_;
  bool assignmentsEnabled_;
  bool appearanceEnabled_;
  std::string signInLogo_;
  std::string signInLogoLoader_;
  std::string signInLogoAbout_;
  bool signInFillEntireScreen_;
  bool signInSkipTermsOfService_;
  bool signInEnableAccountCreation_;
  bool signInEnableSupportLink_;
  bool onboardingEnabled_;
  std::string helpHeroImage_;
  bool helpEnableSupportArticles_;
  bool helpEnableSupportPhone_;
  bool helpEnableFeedback_;
  std::string mainMenuLogo_;
  bool mainMenuShowPoweredByJQT_;
  std::shared_ptr<NSImage> libraryDefaultBookCover_;
  std::vector<BrandedButton> readerBottomTabBarButtons_;
  std::vector<BrandedButton> readerLeftTabBarButtons_;
  bool expandBottomTabBar_;
  const std::shared_ptr<JQAppAnalytics> appAnalytics_;
  std::string brand_;
  std::string brandKey_;
  std::string companyName_;
  std::string brandColorTheme_;
  std::string urlScheme_;
  bool showPoweredByJQT_;
  bool showCollectionCards_;
  bool readerIsMarkupEnabled_;
  bool flashcardsEnabled_;
  bool helpShouldRelyOnSupportURL_;
  bool helpEnableSupportEmail_;
  Color themeColor1A_;
  Color themeColor2A_;
  Color themeColor3A_;
  Color themeColor4A_;
  Color themeColor5A_;
  Color themeColor6A_;
  Color themeColor7A_;
  Color themeColor8A_;
  Color themeColor9A_;
  Color themeColor10A_;
  Color defaultThemeColorA_;
  Color themeColor1B_;
  Color themeColor2B_;
  Color themeColor3B_;
  Color themeColor4B_;
  Color themeColor5B_;
  Color themeColor6B_;
  Color themeColor7B_;
  Color themeColor8B_;
  Color themeColor9B_;
  Color themeColor10B_;
  Color defaultThemeColorB_;
  Color themeColor1C_;
  Color themeColor2C_;
  Color themeColor3C_;
  Color themeColor4C_;
  Color themeColor5C_;
  Color themeColor6C_;
  Color themeColor7C_;
  Color themeColor8C_;
  Color themeColor9C_;
  Color themeColor10C_;
  Color defaultThemeColorC_;
  Color jqtFrost1_;
  Color jqtFrost5_;
  Color jqtFrost8_;
  Color jqtCloud1_;
  Color jqtCloud2_;
  Color jqtCloud3_;
  Color jqtCloud4_;
  Color jqtCloud5_;
  Color jqtCloud6_;
  Color jqtCloud7_;
  Color jqtCloud9_;
  Color jqtCloud10_;
  Color jqtGrass1_;
  Color jqtGrass2_;
  Color jqtEggplant7_;
  Color jqtCherry1_;
  Color jqtCherry2_;
  Color jqtNinja8_;
  Color jqtNinja9_;
  Color jqtNinja10_;
  Color jqtNinja11_;
  Color jqtMagic1_;
  Color jqtMagic2_;
  Color jqtMagic9_;
  Color jqtMagic10_;
  Color backgroundColor_;
  Color secondaryBackgroundColor_;
  Color tertiaryBackgroundColor_;
  Color libraryBackgroundColor_;
  Color nullScreenBackgroundColor_;
  Color jqtCloud6TextColor_;
  Color jqtCloud8TextColor_;
  Color jqtCloud9TextColor_;
  Color primaryTextColor_;
  Color secondaryTextColor_;
  Color tertiaryTextColor_;
  Color linkTextColor_;
  Color primaryColor_;
  Color secondaryColor_;
  Color tapAnimationColor_;
  Color grayAccentColor_;
  Color successColor_;
  Color errorBackgroundColor_;
  Color errorTextColor_;
  Color placeholderColor_;
  Color readAloudColor_;
  Color readAloudSpeedSliderBackgroundColor_;
  Color readAloudSpeedSliderTintColor_;
  Color textSizeSliderBackgroundColor_;
  Color textSizeSliderTintColor_;
  JQServiceTargetEnum serviceTarget_;
  JQNotesTargetEnum notesTarget_;
  JQVestibraMethodEnum vestibraMethod_;
  std::string lxVersion_;
};
