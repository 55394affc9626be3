#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/URL.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string fixture(const std::string& name)
{
  return std::string(LEXISHELF_TEST_SOURCE_DIR) + "/fixtures/bundles/" + name;
}

TEST(Bundle, MainReadsTheApplicationInfo)
{
  const auto& bundle = Bundle::main();
  EXPECT_EQ(bundle.bundleIdentifier(), "org.lexishelf.reader");
  EXPECT_EQ(bundle.bundleName(), "Lexishelf");
  EXPECT_EQ(bundle.shortVersionString(), "1.0");
  EXPECT_EQ(bundle.urlSchemes(), (std::vector<std::string>{"lexishelf", "zpx"}));
  EXPECT_TRUE(bundle.path("en", "json", "localisation"));
}

TEST(Bundle, MainHasEveryInformationKeyTheApplicationReads)
{
  const auto& bundle = Bundle::main();
  for (const char* key : {"CFBundleName", "CFBundleShortVersionString", "CFBundleVersion", "CFBundleIdentifier",
                          "JQAppcastIdentifier", "JQServerAppIdentifier"}) {
    const auto text = bundle.infoText(key);
    ASSERT_TRUE(text) << key;
    EXPECT_FALSE(text->empty()) << key;
  }
  EXPECT_EQ(bundle.infoText("CFBundleIdentifier"), bundle.bundleIdentifier());
}

TEST(Bundle, InformationKeysAreOptionalAndMustBeText)
{
  const Bundle bundle(fixture("complete"));
  EXPECT_EQ(bundle.infoText("CFBundleName"), "Fixture");
  EXPECT_EQ(bundle.infoText("CFBundleShortVersionString"), std::nullopt) << "absent";
  EXPECT_EQ(bundle.infoText("JQServerAppIdentifier"), std::nullopt) << "absent";
  EXPECT_EQ(bundle.infoText("CFBundleVersion"), std::nullopt) << "a number is no text";
  EXPECT_EQ(bundle.object("CFBundleVersion"), DefaultsValue(7));
  EXPECT_EQ(bundle.infoText("CFBundleURLTypes"), std::nullopt) << "an array is no text";
  EXPECT_EQ(bundle.infoText("JQAppcastIdentifier"), "") << "empty text is still text";
}

TEST(Bundle, ReadsURLSchemesAndOptionalEntries)
{
  const Bundle bundle(fixture("complete"));
  EXPECT_EQ(bundle.urlSchemes(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(bundle.shortVersionString(), std::nullopt);
  EXPECT_EQ(bundle.object("CFBundleName"), DefaultsValue("Fixture"));
  EXPECT_EQ(bundle.object("Missing"), std::nullopt);
}

TEST(Bundle, FindsResourcesAndRefusesNamesLeavingTheFolder)
{
  const Bundle bundle(fixture("complete"));
  EXPECT_EQ(bundle.path("page", "html", "sub"), fixture("complete") + "/sub/page.html");
  EXPECT_EQ(bundle.path("notes"), fixture("complete") + "/notes");
  const auto url = bundle.url("page", "html", "sub");
  ASSERT_TRUE(url);
  EXPECT_TRUE(url->isFileURL());
  EXPECT_EQ(url->path(), fixture("complete") + "/sub/page.html");

  EXPECT_EQ(bundle.path("page", "html"), std::nullopt);
  EXPECT_EQ(bundle.path("missing", "html", "sub"), std::nullopt);
  EXPECT_EQ(bundle.path("sub"), std::nullopt);
  EXPECT_EQ(bundle.path("..", "", "sub"), std::nullopt);
  EXPECT_EQ(bundle.path("Info", "json", ".."), std::nullopt);
  EXPECT_EQ(bundle.path("Info", "json", "/etc"), std::nullopt);
  EXPECT_EQ(bundle.path("sub/page", "html"), std::nullopt);
  EXPECT_EQ(bundle.path("complete/Info", "json", "../.."), std::nullopt);
}

TEST(Bundle, BrokenInfoGivesAClearError)
{
  const std::pair<const char*, const char*> cases[] = {
      {"no-info", "cannot be read"},
      {"malformed", "is not a JSON object"},
      {"not-object", "is not a JSON object"},
      {"no-name", "CFBundleName"},
  };
  for (const auto& [name, expected] : cases) {
    const Bundle bundle(fixture(name));
    try {
      bundle.bundleIdentifier();
      ADD_FAILURE() << name << " gave no error";
    } catch (const BundleError& error) {
      EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(fixture(name)), std::string::npos) << error.what();
    }
  }
}

TEST(Bundle, EnvironmentOverridesTheResourcesFolder)
{
  EXPECT_EQ(Bundle::defaultResourcePath(), LEXISHELF_RESOURCES_DIR);
  setenv("LEXISHELF_RESOURCES", "/opt/elsewhere", 1);
  EXPECT_EQ(Bundle::defaultResourcePath(), "/opt/elsewhere");
  unsetenv("LEXISHELF_RESOURCES");
}

// A bundle whose only resources are text tables of these names.
class LocalizedBundle {
public:
  explicit LocalizedBundle(const std::vector<std::string>& tables)
  {
    std::filesystem::create_directories(folder_.path() / "localisation");
    for (const auto& name : tables)
      std::ofstream(folder_.path() / "localisation" / (name + ".json")) << "{}";
  }
  Bundle bundle() const { return Bundle(folder_.path().string()); }

private:
  TemporaryDirectory folder_;
};

TEST(Bundle, PrefersTheLocalizationThatFitsTheUsersLocale)
{
  struct Case {
    std::vector<std::string> tables;
    const char* locale;
    std::vector<std::string> preferred;
  };
  const Case cases[] = {
      {{"de", "en", "fr_CA"}, "de_AT", {"de"}},
      {{"de", "en", "fr_CA"}, "fr_CA", {"fr_CA"}},
      {{"de", "en", "fr", "fr_CA"}, "fr-CA", {"fr_CA"}},
      {{"de", "en", "fr_CA"}, "fr_FR", {"fr_CA"}},
      {{"de", "en", "fr_CA"}, "ja_JP", {"en"}},
      {{"fr", "de"}, "ja_JP", {"de"}},
      {{}, "en_US", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale + (" over " + std::to_string(c.tables.size()) + " tables"));
    LocalizedBundle folder(c.tables);
    Locale::overrideCurrent(Locale(c.locale));
    EXPECT_EQ(folder.bundle().preferredLocalizations(), c.preferred);
  }
  Locale::overrideCurrent(std::nullopt);
  EXPECT_EQ(Bundle(fixture("complete")).preferredLocalizations(), std::vector<std::string>{});
  EXPECT_EQ(Bundle::main().preferredLocalizations(), std::vector<std::string>{"en"});
}

TEST(Bundle, TestsCanChooseThePreferredLocalizations)
{
  Bundle::overridePreferredLocalizations(std::vector<std::string>{"fr", "en"});
  EXPECT_EQ(Bundle::main().preferredLocalizations(), (std::vector<std::string>{"fr", "en"}));
  Bundle::overridePreferredLocalizations(std::vector<std::string>{});
  EXPECT_EQ(Bundle::main().preferredLocalizations(), std::vector<std::string>{});
  Bundle::overridePreferredLocalizations(std::nullopt);
  EXPECT_EQ(Bundle::main().preferredLocalizations(), std::vector<std::string>{"en"});
}

} // namespace
