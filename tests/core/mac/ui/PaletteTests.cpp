#include "core/mac/ui/AppTheme.h"
#include "core/mac/ui/Palette.h"

#include <gtest/gtest.h>

namespace {

TEST(Palette, RampsHoldPackedRGBWithTheirIrregularEntries)
{
  EXPECT_EQ(Palette::sky.hex6, 0x007FADu);
  EXPECT_EQ(Palette::sky.hex6 >> 16, 0x00u);
  EXPECT_EQ((Palette::sky.hex6 >> 8) & 0xFF, 0x7Fu);
  EXPECT_EQ(Palette::sky.hex6 & 0xFF, 0xADu);
  EXPECT_EQ(Palette::gray, Palette::cloud);
  EXPECT_EQ(Palette::tangerine.hex4, Palette::pink.hex4);
  EXPECT_EQ(Palette::crimson.hex5, Palette::crimson.hex6);
  EXPECT_EQ(Palette::alert, (Palette{0xF54250, 0xCC313D, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(AppTheme, HoldsItsThreeRamps)
{
  const AppTheme theme(Palette::orange, Palette::orange, Palette::orange);
  EXPECT_EQ(theme.paletteA(), theme.paletteB());
  EXPECT_EQ(theme.paletteB(), theme.paletteC());
  const AppTheme brand(Palette::sky, Palette::orange, Palette::magic);
  EXPECT_EQ(brand.paletteA(), Palette::sky);
  EXPECT_EQ(brand.paletteC().hex9, 0x24386Eu);
}

} // namespace
