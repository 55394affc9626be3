#include "BrandFileFixture.h"

#include "core/mac/configuration/BrandConfigurationError.h"
#include "core/mac/configuration/BrandedActionType.h"
#include "core/shared/analytics/AppAnalytics.h"
#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using json = nlohmann::json;
using Name = NSAppearance::Name;

json without(json file, const std::string& pointer)
{
  const json::json_pointer at(pointer);
  file[at.parent_pointer()].erase(at.back());
  return file;
}

json with(json file, const std::string& pointer, json value)
{
  file[json::json_pointer(pointer)] = std::move(value);
  return file;
}

json button(const std::string& name)
{
  return {{"name", name}, {"enabled", true}, {"icon", "i"}, {"title", "t"}, {"label", "l"}, {"hint", "h"}};
}

std::string componentsOf(const std::shared_ptr<NSColor>& color)
{
  const CGColor c = color->cgColor();
  char text[32];
  std::snprintf(text, sizeof text, "#%02X%02X%02X/%.2f", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                int(std::lround(c.blue * 255)), c.alpha);
  return text;
}

class JSONAppConfigurationTest : public testing::Test, protected BrandFileFixture {};

TEST_F(JSONAppConfigurationTest, ABadBrandFileEndsStartUpWithAMessageNamingTheProblem)
{
  const json good = minimalBrandFile();
  json withBottomTab = with(good, "/Reader/BottomTab", {{"expand_by_default", true}, {"Buttons", {button("reader")}}});
  struct Case {
    const char* what;
    std::optional<std::string> file; // none: no brand.json at all
    std::string message;
  };
  const Case cases[] = {
      {"no file", std::nullopt, "BrandedAppConfiguration json is missing"},
      {"empty", "", "Unable to parse brand.json"},
      {"truncated", good.dump().substr(0, 120), "Unable to parse brand.json"},
      {"not JSON", "brand: Lexishelf", "Unable to parse brand.json"},
      {"a bare value", "42", "Unable to parse brand.json"},
      {"trailing comma", R"({"brand": "x",})", "Unable to parse brand.json"},
      {"not UTF-8", "{\"brand\": \"\xFF\"}", "Unable to parse brand.json"},
      {"an array", "[]", "Failed to parse property list"},
      {"required text missing", without(good, "/brand").dump(), R"(Invalid brand.json: "brand" is missing)"},
      {"required text a number", with(good, "/company_name", 7).dump(),
       R"(Invalid brand.json: "company_name" must be a string)"},
      {"required flag a text", with(good, "/enable_shop_now", "true").dump(),
       R"(Invalid brand.json: "enable_shop_now" must be a boolean)"},
      {"required flag a number", with(good, "/Library/enable_flashcards", 1).dump(),
       R"(Invalid brand.json: "Library" / "enable_flashcards" must be a boolean)"},
      {"section missing", without(good, "/SignIn").dump(), R"(Invalid brand.json: "SignIn" is missing)"},
      {"section not an object", with(good, "/Onboarding", json::array()).dump(),
       R"(Invalid brand.json: "Onboarding" must be an object)"},
      {"sign-in logo missing", without(good, "/SignIn/logo").dump(),
       R"(Invalid brand.json: "SignIn" / "logo" is missing)"},
      {"sign-in flag missing", without(good, "/SignIn/enable_support_link").dump(),
       R"(Invalid brand.json: "SignIn" / "enable_support_link" is missing)"},
      {"onboarding flag missing", without(good, "/Onboarding/enabled").dump(),
       R"(Invalid brand.json: "Onboarding" / "enabled" is missing)"},
      {"help without its flag", with(good, "/Help", json::object()).dump(),
       R"(Invalid brand.json: "Help" / "enable_support_email" is missing)"},
      {"reader missing", without(good, "/Reader").dump(), R"(Invalid brand.json: "Reader" is missing)"},
      {"bottom tab without expand_by_default", without(withBottomTab, "/Reader/BottomTab/expand_by_default").dump(),
       R"(Invalid brand.json: "Reader" / "BottomTab" / "expand_by_default" is missing)"},
      {"bottom tab without buttons", without(withBottomTab, "/Reader/BottomTab/Buttons").dump(),
       R"(Invalid brand.json: "Reader" / "BottomTab" / "Buttons" is missing)"},
      {"left tab bar without buttons", with(good, "/Reader/LeftTabBar", json::object()).dump(),
       R"(Invalid brand.json: "Reader" / "LeftTabBar" / "Buttons" is missing)"},
      {"buttons not a list", with(good, "/Reader/LeftTabBar", {{"Buttons", button("figures")}}).dump(),
       R"(Invalid brand.json: "Reader" / "LeftTabBar" / "Buttons" must be an array)"},
      {"a button without its hint",
       without(with(withBottomTab, "/Reader/BottomTab/Buttons/1", button("contents")),
               "/Reader/BottomTab/Buttons/1/hint")
           .dump(),
       R"(Invalid brand.json: "Reader" / "BottomTab" / "Buttons" / [1] / "hint" is missing)"},
      {"a button with a mistyped flag", with(withBottomTab, "/Reader/BottomTab/Buttons/0/enabled", "yes").dump(),
       R"(Invalid brand.json: "Reader" / "BottomTab" / "Buttons" / [0] / "enabled" must be a boolean)"},
      {"a button that is not an object", with(withBottomTab, "/Reader/BottomTab/Buttons/0", "reader").dump(),
       R"(Invalid brand.json: "Reader" / "BottomTab" / "Buttons" / [0] must be an object)"},
      {"colour set missing", without(good, "/theme_colors_b").dump(),
       R"(Invalid brand.json: "theme_colors_b" is missing)"},
      {"colour missing", without(good, "/theme_colors_a/color6").dump(),
       R"(Invalid brand.json: "theme_colors_a" / "color6" is missing)"},
      {"default colour missing", without(good, "/theme_colors_a/default").dump(),
       R"(Invalid brand.json: "theme_colors_a" / "default" is missing)"},
      {"colour a number", with(good, "/theme_colors_c/color10", 0x002244).dump(),
       R"(Invalid brand.json: "theme_colors_c" / "color10" must be a string)"},
  };
  for (const auto& c : cases) {
    write(c.file);
    try {
      load();
      ADD_FAILURE() << c.what << ": a configuration was built";
    } catch (const BrandConfigurationError& error) {
      EXPECT_EQ(error.description(), c.message) << c.what;
      EXPECT_EQ(error.title(), "Fatal Error") << c.what;
    }
  }
}

TEST_F(JSONAppConfigurationTest, AnInfoFileWithoutTheApplicationNameEndsStartUp)
{
  write(minimalBrandFile(), without(minimalInfo(), "/CFBundleName"));
  try {
    load();
    FAIL() << "a configuration was built";
  } catch (const BrandConfigurationError& error) {
    EXPECT_NE(error.description().find("CFBundleName"), std::string::npos) << error.description();
  }
}

TEST_F(JSONAppConfigurationTest, AnUnreadableBrandFileEndsStartUp)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not stop the superuser from reading";
  write(minimalBrandFile());
  chmod((directory.path() / "brand.json").c_str(), 0);
  try {
    load();
    FAIL() << "a configuration was built";
  } catch (const BrandConfigurationError& error) {
    EXPECT_EQ(error.description(), "Unable to load brand.json");
  }
}

TEST_F(JSONAppConfigurationTest, OptionalKeysFallBackWhenAbsentOrOfAnotherType)
{
  const json good = minimalBrandFile();
  using Check = std::function<void(JSONAppConfiguration&)>;
  struct Case {
    const char* what;
    json file;
    Check check;
  };
  const Case cases[] = {
      {"all optional keys absent", good,
       [](JSONAppConfiguration& c) {
         EXPECT_EQ(c.brandColorTheme(), "ocean");
         EXPECT_FALSE(c.preferOfflineDeepLinks());
         EXPECT_EQ(c.signInLogoAbout(), "logo_sign_in");
         EXPECT_TRUE(c.signInUseVestiba());
         EXPECT_FALSE(c.signInFillEntireScreen());
         EXPECT_FALSE(c.helpEnableSupportEmail());
         EXPECT_TRUE(c.showAccountEnabled());
         EXPECT_FALSE(c.appearanceEnabled());
         EXPECT_TRUE(c.readerBottomTabBarButtons().empty());
         EXPECT_TRUE(c.readerLeftTabBarButtons().empty());
         EXPECT_FALSE(c.expandBottomTabBar());
       }},
      {"optional keys of other types",
       with(with(with(with(with(good, "/theme_a", 5), "/prefer_offline_deep_links", "yes"), "/SignIn/use_vestiba", 0),
                 "/Help", "yes"),
            "/Reader/BottomTab", json::array({button("reader")})),
       [](JSONAppConfiguration& c) {
         EXPECT_EQ(c.brandColorTheme(), "ocean");
         EXPECT_FALSE(c.preferOfflineDeepLinks());
         EXPECT_TRUE(c.signInUseVestiba());
         EXPECT_FALSE(c.helpEnableSupportEmail());
         EXPECT_TRUE(c.readerBottomTabBarButtons().empty());
         EXPECT_FALSE(c.expandBottomTabBar());
       }},
      {"optional keys given",
       with(with(with(with(with(good, "/theme_a", "forest"), "/SignIn/logo_about", "logo_about"), "/SignIn/use_vestiba",
                      false),
                 "/Help", {{"enable_support_email", true}}),
            "/Library/enable_show_account", false),
       [](JSONAppConfiguration& c) {
         EXPECT_EQ(c.brandColorTheme(), "forest");
         EXPECT_EQ(c.signInLogoAbout(), "logo_about");
         EXPECT_FALSE(c.signInUseVestiba());
         EXPECT_TRUE(c.helpEnableSupportEmail());
         EXPECT_FALSE(c.showAccountEnabled());
       }},
      {"empty button lists",
       with(with(good, "/Reader/BottomTab", {{"expand_by_default", true}, {"Buttons", json::array()}}),
            "/Reader/LeftTabBar", {{"Buttons", json::array()}}),
       [](JSONAppConfiguration& c) {
         EXPECT_TRUE(c.readerBottomTabBarButtons().empty());
         EXPECT_TRUE(c.readerLeftTabBarButtons().empty());
         EXPECT_TRUE(c.expandBottomTabBar());
       }},
      {"buttons keep their order and texts, names unchecked",
       with(with(good, "/Reader/BottomTab",
                 {{"expand_by_default", false}, {"Buttons", {button("zzz"), button("reader")}}}),
            "/Reader/LeftTabBar", {{"Buttons", {button("figures")}}}),
       [](JSONAppConfiguration& c) {
         const std::vector<BrandedButton> bottom{{"zzz", true, "i", "t", "l", "h"},
                                                 {"reader", true, "i", "t", "l", "h"}};
         EXPECT_EQ(c.readerBottomTabBarButtons(), bottom);
         EXPECT_EQ(c.readerLeftTabBarButtons().size(), 1u);
       }},
      {"unknown keys are ignored", with(with(good, "/unknown", {1, 2}), "/SignIn/extra", "x"),
       [](JSONAppConfiguration& c) { EXPECT_EQ(c.brand(), "Lexishelf"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.file);
    c.check(*load());
  }
}

TEST_F(JSONAppConfigurationTest, DeveloperOverridesComeFromTextDefaults)
{
  struct Case {
    const char* key;
    std::optional<DefaultsValue> value;
    std::function<void(JSONAppConfiguration&)> check;
  };
  const auto target = [](JQServiceTargetEnum expected) {
    return [expected](JSONAppConfiguration& c) {
      EXPECT_EQ(c.serviceTarget(), expected);
      EXPECT_EQ(c.getServiceTarget(), expected);
    };
  };
  const auto method = [](JQVestibraMethodEnum expected) {
    return [expected](JSONAppConfiguration& c) { EXPECT_EQ(c.getVestibraMethod(), expected); };
  };
  const auto notes = [](int expected) {
    return [expected](JSONAppConfiguration& c) { EXPECT_EQ(int(c.getNotesTarget()), expected); };
  };
  const auto mathJax = [](bool expected) {
    return [expected](JSONAppConfiguration& c) {
      EXPECT_EQ(c.mathJaxBeta(), expected);
      EXPECT_EQ(c.useExperimentalMathjaxBeta(), expected);
    };
  };
  const Case cases[] = {
      {"JQLoginServer", "1", target(JQServiceTargetEnum::development)},
      {"JQLoginServer", "0", target(JQServiceTargetEnum::production)},
      {"JQLoginServer", "2", target(JQServiceTargetEnum::production)},
      {"JQLoginServer", 1, target(JQServiceTargetEnum::production)},
      {"JQLoginServer", std::nullopt, target(JQServiceTargetEnum::production)},
      {"JQNotesServer", "1", notes(1)},
      {"JQNotesServer", true, notes(0)},
      {"JQNotesServer", std::nullopt, notes(0)},
      {"JQVestibraMethod", "0", method(JQVestibraMethodEnum::sso)},
      {"JQVestibraMethod", "1", method(JQVestibraMethodEnum::jwt)},
      {"JQVestibraMethod", "2", method(JQVestibraMethodEnum::platformDefault)},
      {"JQVestibraMethod", "x", method(JQVestibraMethodEnum::platformDefault)},
      {"JQVestibraMethod", 0, method(JQVestibraMethodEnum::platformDefault)},
      {"JQVestibraMethod", std::nullopt, method(JQVestibraMethodEnum::platformDefault)},
      {"JQWhichMathJax", "1", mathJax(true)},
      {"JQWhichMathJax", "true", mathJax(false)},
      {"JQWhichMathJax", std::nullopt, mathJax(false)},
  };
  write(minimalBrandFile());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key));
    UserDefaults::standard().set(c.value, c.key);
    c.check(*load());
    UserDefaults::standard().removeObject(c.key);
  }
}

TEST_F(JSONAppConfigurationTest, TheDevelopmentServiceUsesItsOwnRampAndSkipsTheColourSetsAndSignInChoice)
{
  UserDefaults::standard().set("1", "JQLoginServer");
  write(with(without(without(without(minimalBrandFile(), "/theme_colors_a"), "/theme_colors_b"), "/theme_colors_c"),
             "/SignIn/use_vestiba", false));
  auto config = load();
  EXPECT_TRUE(config->signInUseVestiba());
  const std::vector<std::string> ramp{"#FDF2F5", "#FBCADA", "#F8A2BF", "#F57AA3", "#F35288",
                                      "#E53872", "#D81E5D", "#BF1B52", "#A61747", "#8C143C"};
  const AppConfiguration& c = *config;
  const std::vector<std::shared_ptr<NSColor>> a{c.themeColor1A(), c.themeColor2A(), c.themeColor3A(), c.themeColor4A(),
                                                c.themeColor5A(), c.themeColor6A(), c.themeColor7A(), c.themeColor8A(),
                                                c.themeColor9A(), c.themeColor10A()};
  const std::vector<std::shared_ptr<NSColor>> b{c.themeColor1B(), c.themeColor2B(), c.themeColor3B(), c.themeColor4B(),
                                                c.themeColor5B(), c.themeColor6B(), c.themeColor7B(), c.themeColor8B(),
                                                c.themeColor9B(), c.themeColor10B()};
  const std::vector<std::shared_ptr<NSColor>> cc{c.themeColor1C(), c.themeColor2C(), c.themeColor3C(), c.themeColor4C(),
                                                 c.themeColor5C(), c.themeColor6C(), c.themeColor7C(), c.themeColor8C(),
                                                 c.themeColor9C(), c.themeColor10C()};
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(componentsOf(a[i]), ramp[i] + "/1.00") << i + 1;
    EXPECT_EQ(componentsOf(b[i]), ramp[i] + "/1.00") << i + 1;
    EXPECT_EQ(componentsOf(cc[i]), ramp[i] + "/1.00") << i + 1;
  }
  EXPECT_EQ(componentsOf(c.defaultThemeColorA()), "#D81E5D/1.00");
  EXPECT_EQ(componentsOf(c.defaultThemeColorB()), "#D81E5D/1.00");
  EXPECT_EQ(c.primaryColor(), c.themeColor6A());
  EXPECT_EQ(c.primaryTextColor(), c.themeColor6A());

  UserDefaults::standard().set("blue", "AppleAccentColor");
  config = load();
  EXPECT_TRUE(config->themeColor6A()->isEqual(*NSColor::controlAccentColor()));
  EXPECT_TRUE(config->primaryColor()->isEqual(*NSColor::controlAccentColor()));
}

TEST_F(JSONAppConfigurationTest, ProductionColourSetsComeFromTheFileAndColourSixFollowsTheDesktopAccent)
{
  write(minimalBrandFile());
  auto config = load();
  EXPECT_EQ(componentsOf(config->themeColor1A()), "#010101/1.00");
  EXPECT_EQ(componentsOf(config->themeColor10A()), "#0A0A0A/1.00");
  EXPECT_EQ(componentsOf(config->defaultThemeColorA()), "#0B0B0B/1.00");
  EXPECT_EQ(componentsOf(config->themeColor6B()), "#160000/1.00");
  EXPECT_EQ(componentsOf(config->defaultThemeColorB()), "#1B0000/1.00");
  EXPECT_EQ(componentsOf(config->themeColor7C()), "#000027/1.00");
  EXPECT_EQ(componentsOf(config->primaryColor()), "#060606/1.00");
  EXPECT_EQ(componentsOf(config->primaryTextColor()), "#060606/1.00");
  EXPECT_EQ(componentsOf(config->jqtCloud7()), "#646464/1.00");
  EXPECT_EQ(componentsOf(config->jqtMagic9()), "#24386E/1.00");
  EXPECT_EQ(componentsOf(config->jqtCloud3()), "#ECECEC/1.00");

  // A colour of the wrong length is clear, not an error.
  write(with(minimalBrandFile(), "/theme_colors_c/color1", "#12345"));
  EXPECT_EQ(load()->themeColor1C(), NSColor::clear());

  // With a desktop accent, "color6" of set A is not read at all.
  UserDefaults::standard().set("blue", "AppleAccentColor");
  write(without(minimalBrandFile(), "/theme_colors_a/color6"));
  config = load();
  EXPECT_TRUE(config->themeColor6A()->isEqual(*NSColor::controlAccentColor()));
  EXPECT_TRUE(config->primaryTextColor()->isEqual(*NSColor::controlAccentColor()));
  EXPECT_EQ(componentsOf(config->themeColor6B()), "#160000/1.00");
}

TEST_F(JSONAppConfigurationTest, TheAppearanceRuleSetsTheApplicationsAppearance)
{
  struct Case {
    const char* what;
    std::optional<bool> enableAppearance;
    std::optional<int> appearance;
    bool systemDark;
    std::optional<Name> applicationAppearance; // none: follows the system
    Name current;
  };
  const Case cases[] = {
      // Without the switch the application is light whatever the user chose, and the
      // current drawing appearance is left as it was (dark here).
      {"switch absent", std::nullopt, 2, true, Name::aqua, Name::darkAqua},
      {"switch off", false, 0, true, Name::aqua, Name::darkAqua},
      {"light chosen", true, 1, true, Name::aqua, Name::aqua},
      {"dark chosen", true, 2, false, Name::darkAqua, Name::darkAqua},
      {"system chosen", true, 0, true, std::nullopt, Name::darkAqua},
      {"nothing chosen", true, std::nullopt, false, std::nullopt, Name::aqua},
      {"unknown choice", true, 3, true, std::nullopt, Name::darkAqua},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ApplicationAppearance::setSystemIsDark(c.systemDark);
    ApplicationAppearance::setAppearance(nullptr);
    NSAppearance::setCurrent(NSAppearance::named(Name::darkAqua));
    c.appearance ? UserDefaults::standard().set(*c.appearance, "Appearance")
                 : UserDefaults::standard().removeObject("Appearance");
    json file = minimalBrandFile();
    if (c.enableAppearance)
      file = with(file, "/Library/enable_appearance", *c.enableAppearance);
    write(file);
    auto config = load();
    EXPECT_EQ(config->appearanceEnabled(), c.enableAppearance.value_or(false));
    const auto application = ApplicationAppearance::appearance();
    EXPECT_EQ(application ? std::optional(application->name()) : std::nullopt, c.applicationAppearance);
    EXPECT_EQ(NSAppearance::current()->name(), c.current);
  }
}

TEST_F(JSONAppConfigurationTest, WithTheSwitchOnLaterAppearanceChangesBecomeCurrentOnTheMainQueue)
{
  write(with(minimalBrandFile(), "/Library/enable_appearance", true));
  auto config = load();
  ASSERT_EQ(NSAppearance::current()->name(), Name::aqua);

  ApplicationAppearance::setSystemIsDark(true);
  EXPECT_EQ(NSAppearance::current()->name(), Name::aqua) << "not before a later turn";
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(NSAppearance::current()->name(), Name::darkAqua);

  config.reset();
  ApplicationAppearance::setSystemIsDark(false);
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(NSAppearance::current()->name(), Name::darkAqua) << "the observation ended with the configuration";

  write(minimalBrandFile());
  config = load();
  ApplicationAppearance::setAppearance(NSAppearance::named(Name::darkAqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(NSAppearance::current()->name(), Name::darkAqua) << "left alone without the switch";
  ApplicationAppearance::setAppearance(NSAppearance::named(Name::aqua));
  VirtualScheduler::current().runUntilIdle();
  EXPECT_EQ(NSAppearance::current()->name(), Name::darkAqua) << "no observation without the switch";
}

TEST_F(JSONAppConfigurationTest, InfoFileGivesNameVersionAndTheFirstCompleteURLScheme)
{
  struct Case {
    const char* what;
    json info;
    std::string scheme;
    std::string version;
  };
  const json info = minimalInfo();
  const Case cases[] = {
      {"complete", info, "lexishelf", "2.5"},
      {"no URL types, no version", without(without(info, "/CFBundleURLTypes"), "/CFBundleShortVersionString"), "",
       "8.2.0"},
      {"version not text", with(info, "/CFBundleShortVersionString", 3), "lexishelf", "8.2.0"},
      {"first usable list wins",
       with(info, "/CFBundleURLTypes",
            json::array({json::object(),
                         {{"CFBundleURLSchemes", json::array()}},
                         {{"CFBundleURLSchemes", {1, "x"}}},
                         {{"CFBundleURLSchemes", {"second", "third"}}},
                         {{"CFBundleURLSchemes", {"fourth"}}}})),
       "second", "2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write(minimalBrandFile(), c.info);
    auto config = load();
    EXPECT_EQ(config->urlScheme(), c.scheme);
    EXPECT_EQ(config->getBookLinkingUrlSchemes(), std::vector<std::string>{c.scheme});
    EXPECT_EQ(config->getAppVersion(), c.version);
    EXPECT_EQ(config->getAppName(), "Lexishelf");
  }
}

TEST_F(JSONAppConfigurationTest, TheEditionsBrandFileIsCompleteAndAnswersTheFrameworksQuestions)
{
  JSONAppConfiguration config("brand");

  EXPECT_EQ(config.brand(), "Lexishelf");
  EXPECT_EQ(config.getAppBrand(), config.brandKey());
  EXPECT_EQ(config.urlScheme(), "lexishelf");
  EXPECT_EQ(config.getAppName(), "Lexishelf");
  EXPECT_TRUE(config.appearanceEnabled());
  EXPECT_TRUE(config.helpEnableSupportEmail());
  EXPECT_FALSE(config.readerBottomTabBarButtons().empty());
  EXPECT_FALSE(config.readerLeftTabBarButtons().empty());
  for (const auto& button : config.readerBottomTabBarButtons())
    EXPECT_TRUE(brandedActionType(button.name)) << button.name;
  for (const auto& button : config.readerLeftTabBarButtons())
    EXPECT_TRUE(brandedActionType(button.name)) << button.name;
  ASSERT_TRUE(config.libraryDefaultBookCover()) << "resources/images has no default-cover";
  EXPECT_TRUE(config.signInLogo() == config.signInLogoAbout());

  // Fixed answers and texts.
  EXPECT_FALSE(config.assignmentsEnabled());
  EXPECT_EQ(config.helpHeroImage(), "");
  EXPECT_FALSE(config.mainMenuShowPoweredByJQT());
  EXPECT_TRUE(std::dynamic_pointer_cast<AppAnalytics>(config.getAppAnalytics())) << "a sink of its own";
  EXPECT_EQ(config.getAppAnalytics(), config.getAppAnalytics());
  EXPECT_NE(config.getAppAnalytics(), JSONAppConfiguration("brand").getAppAnalytics()) << "one per configuration";
  EXPECT_EQ(config.getInitialHighlighterNames(),
            (std::vector<std::string>{"Groovy Green", "Mellow Yellow", "Outrageous Orange", "Peachy Pink"}));
  EXPECT_EQ(config.getInitialHighlighterColors(),
            (std::vector<JQHighlighterColorEnum>{JQHighlighterColorEnum(2), JQHighlighterColorEnum(1),
                                                 JQHighlighterColorEnum(6), JQHighlighterColorEnum(0)}));
  EXPECT_EQ(config.getDefaultHighlighterName(), "Highlighter");
  EXPECT_EQ(config.getAttributionDisclaimer(), "");
  EXPECT_EQ(config.getLocalizedSelectImageLabel(), "Figures Options");
  EXPECT_EQ(config.enableSelectImage(), config.flashcardsEnabled());
  EXPECT_TRUE(config.enableContentControls());
  EXPECT_FALSE(config.useBridgeAuthentication());
  EXPECT_EQ(config.getEpubCustomScrollbarImplementation(), JQEpubCustomScrollbarEnum(1));
  EXPECT_TRUE(config.useMathjaxSvgRendering()) << "the framework's own answer";
  const auto hosts = config.getBookLinkingUrlHostnames();
  EXPECT_EQ(hosts.size(), 30u);
  EXPECT_EQ(std::set<std::string>(hosts.begin(), hosts.end()).size(), 30u);

  EXPECT_EQ(config.getLxVersion(), "");
  config.setLxVersion("1.2.3-demo");
  config.setLxVersion("1.2.4-demo");
  EXPECT_EQ(config.getLxVersion(), "1.2.4-demo");
}

TEST_F(JSONAppConfigurationTest, SideLoadedBooksLiveUnderTheUsersDataFolder)
{
  write(minimalBrandFile());
  auto config = load();
  const std::string dataHome = std::getenv("XDG_DATA_HOME");
  EXPECT_EQ(config->getSideLoadedBooksFolder(), dataHome + "/Books/Lexishelf/Sideloaded");
  EXPECT_FALSE(std::filesystem::exists(config->getSideLoadedBooksFolder())) << "nothing is created here";

  const std::string home = std::getenv("HOME");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  const std::string lastResort = config->getSideLoadedBooksFolder();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  EXPECT_EQ(lastResort, "~/Books/Lexishelf/Sideloaded");
}

TEST_F(JSONAppConfigurationTest, MembersAnswerOnlyOnTheMainThread)
{
  write(minimalBrandFile());
  auto config = load();
  std::optional<std::string> failure;
  std::thread([&] {
    try {
      config->brand();
    } catch (const FatalErrorRaised& raised) {
      failure = raised.message;
    }
  }).join();
  EXPECT_TRUE(failure);
}

} // namespace
