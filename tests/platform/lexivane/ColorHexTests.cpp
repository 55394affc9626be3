#include "platform/appkit/graphics/NSColor.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/lexivane/base/NSColorHex.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorHex, ReadsEveryFormAndWritesUpperCase)
{
  struct Case {
    const char* text;
    const char* written; // "" when the text is refused
  };
  const Case cases[] = {
      {"#ffa0ea", "#FFA0EA"}, {"#1A83A1", "#1A83A1"}, {"0x1a83a1", "#1A83A1"}, {"0X1A83A1", "#1A83A1"},
      {"#f0a", "#FF00AA"},     {"#11223380", "#11223380"}, {"#112233ff", "#112233"},
      {"", ""}, {"#", ""}, {"ffa0ea", ""}, {"#ffa0e", ""}, {"#gga0ea", ""}, {"#ffa0ea00ff", ""}, {"0x", ""},
      {"# ffa0e", ""},
  };
  for (const auto& c : cases) {
    const auto color = colorWithHexString(c.text);
    EXPECT_EQ(color ? hexString(*color) : "", c.written) << c.text;
  }
}

TEST(ColorHex, TheHighlighterTableRoundTrips)
{
  for (int value = 0; value < 10; ++value)
    for (const auto& text : {lightHexColor(JQHighlighterColorEnum{value}), darkHexColor(JQHighlighterColorEnum{value})}) {
      const auto color = colorWithHexString(text);
      ASSERT_TRUE(color) << text;
      std::string upper = text;
      for (auto& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(hexString(*color), upper);
    }
}

} // namespace
