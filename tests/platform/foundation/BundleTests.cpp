#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
  EXPECT_EQ(bundle.urlSchemes(), (std::vector<std::string>{"lexishelf"}));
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

} // namespace
