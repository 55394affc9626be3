#include "core/mac/configuration/MockAppConfiguration.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"

MockAppConfiguration::MockAppConfiguration()
    : theme_(Palette::orange, Palette::orange, Palette::orange), signInUseVestiba_(true), shopNowEnabled_(true),
      showAccountEnabled_(true), assignmentsEnabled_(true), appearanceEnabled_(true), signInLogo_("logo_sign_in"),
      signInLogoLoader_("logo_sign_in_loader"), signInLogoAbout_("logo_sign_in"), signInFillEntireScreen_(true),
      signInSkipTermsOfService_(false), signInEnableAccountCreation_(true), signInEnableSupportLink_(true),
      onboardingEnabled_(true), helpHeroImage_({}), helpEnableSupportArticles_(false), helpEnableSupportPhone_(false),
      helpEnableFeedback_(false), mainMenuLogo_({}), mainMenuShowPoweredByJQT_(false),
      libraryDefaultBookCover_(NSImage::imageNamed("default-cover")), readerBottomTabBarButtons_({}),
      readerLeftTabBarButtons_({}), expandBottomTabBar_(true),
      appAnalytics_(std::make_shared<AppAnalytics>()), brand_("Zuvavero"), brandKey_("jqt"),
      companyName_("tovarin"), brandColorTheme_("ocean"), urlScheme_({}), showPoweredByJQT_(true),
      showCollectionCards_(false), readerIsMarkupEnabled_(false), flashcardsEnabled_(true),
      helpShouldRelyOnSupportURL_(false), helpEnableSupportEmail_(false), themeColor1A_(fromHex("#EAF7FC")),
      themeColor2A_(fromHex("#B0E3F4")), themeColor3A_(fromHex("#75CFEC")), themeColor4A_(fromHex("#00A7DB")),
      themeColor5A_(fromHex("#0093C4")), themeColor6A_(fromHex("#007FAD")), themeColor7A_(fromHex("#006C94")),
      themeColor8A_(fromHex("#005A75")), themeColor9A_(fromHex("#00465C")), themeColor10A_(fromHex("#003342")),
      defaultThemeColorA_(fromHex("#006C94")), themeColor1B_(fromHex("#FEF3E9")), themeColor2B_(fromHex("#FEC491")),
      themeColor3B_(fromHex("#FEAD64")), themeColor4B_(fromHex("#F58525")), themeColor5B_(fromHex("#E06107")),
      themeColor6B_(fromHex("#CA500F")), themeColor7B_(fromHex("#B0430C")), themeColor8B_(fromHex("#983600")),
      themeColor9B_(fromHex("#772700")), themeColor10B_(fromHex("#571D00")), defaultThemeColorB_(fromHex("#B0430C")),
      themeColor1C_(fromHex("#F2F4F9")), themeColor2C_(fromHex("#D2D9ED")), themeColor3C_(fromHex("#B2BEE0")),
      themeColor4C_(fromHex("#91A3D4")), themeColor5C_(fromHex("#7188C7")), themeColor6C_(fromHex("#5773BF")),
      themeColor7C_(fromHex("#425BA1")), themeColor8C_(fromHex("#334A88")), themeColor9C_(fromHex("#24386E")),
      themeColor10C_(fromHex("#002244")), defaultThemeColorC_(fromHex("#425BA1")), jqtFrost1_(fromHex("#F6F8FC")),
      jqtFrost5_(fromHex("#888C94")), jqtFrost8_(NSColor::black()), jqtCloud1_(fromHex("#FAFAFA")),
      jqtCloud2_(fromHex("#F6F6F6")), jqtCloud3_(fromHex("#ECECEC")), jqtCloud4_(fromHex("#DADADA")),
      jqtCloud5_(fromHex("#949494")), jqtCloud6_(fromHex("#757575")), jqtCloud7_(fromHex("#646464")),
      jqtCloud9_(fromHex("#525252")), jqtCloud10_(fromHex("#3C3C3C")), jqtGrass1_(NSColor::black()),
      jqtGrass2_(NSColor::black()), jqtEggplant7_(NSColor::black()), jqtCherry1_(NSColor::black()),
      jqtCherry2_(NSColor::black()), jqtNinja8_(NSColor::black()), jqtNinja9_(NSColor::black()),
      jqtNinja10_(NSColor::black()), jqtNinja11_(NSColor::black()), jqtMagic1_(fromHex("#F2F4F9")),
      jqtMagic2_(fromHex("#D2D9ED")), jqtMagic9_(fromHex("#24386E")), jqtMagic10_(fromHex("#002244")),
      backgroundColor_(NSColor::white()), secondaryBackgroundColor_(NSColor::white()),
      tertiaryBackgroundColor_(NSColor::white()), libraryBackgroundColor_(NSColor::black()),
      nullScreenBackgroundColor_(NSColor::black()), jqtCloud6TextColor_(NSColor::black()),
      jqtCloud8TextColor_(NSColor::black()), jqtCloud9TextColor_(NSColor::black()), primaryTextColor_(NSColor::white()),
      secondaryTextColor_(NSColor::white()), tertiaryTextColor_(NSColor::black()), linkTextColor_(NSColor::white()),
      primaryColor_(NSColor::white()), secondaryColor_(NSColor::white()), tapAnimationColor_(NSColor::black()),
      grayAccentColor_(NSColor::black()), successColor_(NSColor::black()), errorBackgroundColor_(NSColor::black()),
      errorTextColor_(NSColor::black()), placeholderColor_(NSColor::black()), readAloudColor_(NSColor::black()),
      readAloudSpeedSliderBackgroundColor_(NSColor::white()), readAloudSpeedSliderTintColor_(NSColor::white()),
      textSizeSliderBackgroundColor_(NSColor::white()), textSizeSliderTintColor_(NSColor::white()),
      serviceTarget_(JQServiceTargetEnum::production), notesTarget_(JQNotesTargetEnum(0)),
      vestibraMethod_(JQVestibraMethodEnum::platformDefault)
{
}

void MockAppConfiguration::setLxVersion(const std::string& version)
{
  assertMainThread("MockAppConfiguration");
  lxVersion_ = version;
}
