#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/detail/ColorCatalog.h"
#include "platform/foundation/FatalError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const std::string fixtures = std::string(LEXISHELF_TEST_SOURCE_DIR) + "/fixtures/colors";

class NSColorTest : public testing::Test {
protected:
  void SetUp() override { detail::ColorCatalog::setSharedDirectory(fixtures); }
  void TearDown() override { detail::ColorCatalog::setSharedDirectory(std::string(LEXISHELF_RESOURCES_DIR) + "/colors"); }
};

CGColor hex(int rgb, double alpha = 1)
{
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

TEST_F(NSColorTest, DynamicColoursResolveAgainstTheAppearanceInForce)
{
  struct Case {
    const char* what;
    std::function<std::shared_ptr<NSColor>()> color;
    CGColor light;
    CGColor dark;
  };
  const Case cases[] = {
      {"asset with a dark value", [] { return NSColor::colorNamed("Paper"); }, hex(0xF6F6F6), hex(0x1E1E1E, 128 / 255.0)},
      {"asset without a dark value", [] { return NSColor::colorNamed("Ink"); }, hex(0x102030), hex(0x102030)},
      {"control background", [] { return NSColor::controlBackgroundColor(); }, hex(0xFFFFFF), hex(0x1E1E1E)},
      {"highlight", [] { return NSColor::highlightColor(); }, hex(0xFFFFFF), hex(0xB4B4B4)},
      {"highlighted menu text", [] { return NSColor::selectedMenuItemTextColor(); }, hex(0xFFFFFF), hex(0xFFFFFF)},
      {"fixed", [] { return NSColor::colorWithRed(0.1, 0.2, 0.3, 0.4); }, {0.1, 0.2, 0.3, 0.4}, {0.1, 0.2, 0.3, 0.4}},
      {"dynamic with alpha", [] { return NSColor::colorNamed("Ink")->withAlphaComponent(0.5); }, hex(0x102030, 0.5),
       hex(0x102030, 0.5)},
  };
  for (const auto& c : cases) {
    auto color = c.color();
    ASSERT_TRUE(color) << c.what;
    ApplicationAppearance::setSystemIsDark(false);
    EXPECT_EQ(color->cgColor(), c.light) << c.what;
    ApplicationAppearance::setSystemIsDark(true);
    EXPECT_EQ(color->cgColor(), c.dark) << c.what;
    // An explicit current appearance wins over the application's.
    NSAppearance::setCurrent(NSAppearance::named(NSAppearance::Name::aqua));
    EXPECT_EQ(color->cgColor(), c.light) << c.what;
    NSAppearance::setCurrent(nullptr);
  }
}

TEST_F(NSColorTest, NamedColoursAreSharedAndMissingOnesAreNone)
{
  EXPECT_EQ(NSColor::colorNamed("Paper"), NSColor::colorNamed("Paper"));
  EXPECT_EQ(NSColor::colorNamed("NoSuchColour"), nullptr);
  EXPECT_EQ(NSColor::colorNamed("../colors/Paper"), nullptr);
  EXPECT_EQ(NSColor::colorNamed("Broken"), nullptr);
}

TEST_F(NSColorTest, MalformedColourSetsReportTheFileAndTheFault)
{
  const detail::ColorCatalog catalog(fixtures);
  try {
    catalog.load("Broken");
    FAIL() << "a short hex value was accepted";
  } catch (const detail::ColorSetError& error) {
    EXPECT_NE(std::string(error.what()).find("Broken.json"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("#F6F6F"), std::string::npos) << error.what();
  }
  EXPECT_THROW(catalog.load("NotJson"), detail::ColorSetError);
}

TEST_F(NSColorTest, HexColourParsing)
{
  struct Case {
    const char* text;
    std::optional<CGColor> expected;
  };
  const Case cases[] = {
      {"#FF8000", CGColor{1, 128 / 255.0, 0, 1}},
      {"#ff800040", CGColor{1, 128 / 255.0, 0, 64 / 255.0}},
      {"FF8000", std::nullopt},
      {"#FF80", std::nullopt},
      {"#GG8000", std::nullopt},
      {"#FF8000 ", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(detail::parseHexColor(c.text), c.expected) << c.text;
}

TEST_F(NSColorTest, Equality)
{
  struct Case {
    const char* what;
    std::shared_ptr<NSColor> a;
    std::shared_ptr<NSColor> b;
    bool equal;
  };
  const Case cases[] = {
      {"same sRGB components", NSColor::colorWithRed(1, 0, 0, 1), NSColor::colorWithSRGBRed(1, 0, 0, 1), true},
      {"other components", NSColor::colorWithRed(1, 0, 0, 1), NSColor::colorWithRed(1, 0, 0, 0.5), false},
      {"calibrated against device", NSColor::colorWithCalibratedRed(1, 0, 0, 1), NSColor::colorWithDeviceRed(1, 0, 0, 1),
       false},
      {"same dynamic name", NSColor::colorNamed("Paper"), NSColor::colorWithName("Paper", nullptr), true},
      {"dynamic against its value", NSColor::colorNamed("Ink"), NSColor::colorWithRed(16 / 255.0, 32 / 255.0, 48 / 255.0, 1),
       false},
      {"dynamic with changed alpha", NSColor::colorNamed("Ink"), NSColor::colorNamed("Ink")->withAlphaComponent(0.5), false},
      {"grey and its sRGB conversion", NSColor::white(), NSColor::white()->usingColorSpace(NSColorSpace::sRGB), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a->isEqual(*c.b), c.equal) << c.what;
    EXPECT_EQ(c.b->isEqual(*c.a), c.equal) << c.what;
  }
}

TEST_F(NSColorTest, AccentColourFollowsTheDesktopSetting)
{
  auto accent = NSColor::controlAccentColor();
  NSColor::setSystemAccentColor(CGColor{0.5, 0.25, 0.75, 1});
  EXPECT_EQ(accent->cgColor(), (CGColor{0.5, 0.25, 0.75, 1}));
}

TEST_F(NSColorTest, WhiteComponentNeedsAGreyColour)
{
  EXPECT_DOUBLE_EQ(NSColor::colorWithWhite(0.25, 1)->whiteComponent(), 0.25);
  EXPECT_THROW(NSColor::colorWithRed(1, 0, 0, 1)->whiteComponent(), FatalErrorRaised);
  EXPECT_NEAR(NSColor::colorWithRed(1, 1, 1, 1)->usingColorSpace(NSColorSpace::genericGray)->whiteComponent(), 1.0, 1e-9);
}

} // namespace
