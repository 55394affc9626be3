#include "core/mac/ui/NSColorFromHex.h"
#include "platform/appkit/graphics/NSColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Components {
  int red, green, blue, alpha;
};

TEST(NSColorFromHex, ReadsRGBRRGGBBAndAARRGGBBAndClearsEverythingElse)
{
  struct Case {
    std::string text;
    std::optional<Components> expected; // none: the clear colour
  };
  const Case cases[] = {
      {"#FF8800", Components{255, 136, 0, 255}},
      {"FF8800", Components{255, 136, 0, 255}},
      {"  FF8800 \n", Components{255, 136, 0, 255}},
      {"#ff8800", Components{255, 136, 0, 255}},
      {"(#FF8800);", Components{255, 136, 0, 255}},
      {"€FF8800€", Components{255, 136, 0, 255}},
      {"F80", Components{255, 136, 0, 255}},
      {"#123", Components{0x11, 0x22, 0x33, 255}},
      {"80FF0000", Components{255, 0, 0, 128}},
      {"#80FF0000", Components{255, 0, 0, 128}},
      // The scanner skips "0x", leaving no alpha byte in an eight-character text.
      {"0xFF8800", Components{255, 136, 0, 0}},
      // Length decides, not the digits read: the scan stops at the first non-digit.
      {"12345G", Components{0x01, 0x23, 0x45, 255}},
      {"GGGGGG", Components{0, 0, 0, 255}},
      {"GGGGGGGG", Components{0, 0, 0, 0}},
      {"FF880", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
      {"FF 8800", std::nullopt},
      {"FF8800é", std::nullopt},
      {"FF8800FF00", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto color = fromHex(c.text);
    ASSERT_TRUE(color) << c.text;
    if (!c.expected) {
      EXPECT_EQ(color, NSColor::clear()) << c.text;
      continue;
    }
    EXPECT_FALSE(color->isDynamic()) << c.text;
    EXPECT_DOUBLE_EQ(color->redComponent(), c.expected->red / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(color->greenComponent(), c.expected->green / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(color->blueComponent(), c.expected->blue / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(color->alphaComponent(), c.expected->alpha / 255.0) << c.text;
  }
}

} // namespace
