#include "core/shared/viewmodels/FontName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(FontName, CodesOutsideTheSevenFacesHaveNoFont)
{
  const struct {
    int code;
    std::optional<FontName> font;
  } cases[] = {{0, FontName::nominal}, {6, FontName::openDyslexic}, {7, std::nullopt}, {-1, std::nullopt}};
  for (const auto& each : cases)
    EXPECT_EQ(fontName(each.code), each.font) << each.code;
}

TEST(FontName, MenuTextsMapExactlyAndAnythingElseIsTheNominalFont)
{
  const struct {
    std::string text;
    FontName font;
  } cases[] = {{"Default", FontName::nominal},     {"SansSerif", FontName::sansSerif},
               {"Old Style", FontName::oldStyle},  {"Modern", FontName::modern},
               {"Humanist", FontName::humanist},   {"Monospace", FontName::monospace},
               {"Open Dyslexic", FontName::openDyslexic},
               {"Default font", FontName::nominal}, {"sansserif", FontName::nominal}};
  for (const auto& each : cases)
    EXPECT_EQ(fontName(each.text), each.font) << each.text;
  EXPECT_EQ(description(FontName::nominal), "Default font");
  EXPECT_EQ(description(FontName::openDyslexic), "Open Dyslexic");
}

TEST(FontName, PageColourModesAreNamedAndUnknownOnesSaySo)
{
  EXPECT_EQ(description(JQBookContentModeEnum::day), "DAY");
  EXPECT_EQ(description(JQBookContentModeEnum::night), "NIGHT");
  EXPECT_EQ(description(JQBookContentModeEnum::sepia), "SEPIA");
  EXPECT_EQ(description(JQBookContentModeEnum::cyan), "CYAN");
  EXPECT_EQ(description(static_cast<JQBookContentModeEnum>(4)), "UNKNOWN");
}
