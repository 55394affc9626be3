#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/detail/ColorCatalog.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

// Nothing in this process reads a palette colour before the catalogue is emptied.
TEST(PaletteFallbacks, WithoutTheirColourSetsCatalogueColoursFallBackOnceForGood)
{
  const TemporaryDirectory emptyCatalogue;
  detail::ColorCatalog::setSharedDirectory(emptyCatalogue.path());

  struct SameObject {
    const char* name;
    std::shared_ptr<NSColor> color;
    std::shared_ptr<NSColor> fallback;
  };
  const SameObject shared[] = {
      {"paletteBrandPrimary", paletteBrandPrimary(), NSColor::controlAccentColor()},
      {"paletteBrandPrimaryBlue", paletteBrandPrimaryBlue(), paletteHex007FAD()},
      {"paletteBrandSecondary", paletteBrandSecondary(), NSColor::highlightColor()},
      {"paletteLinkText", paletteLinkText(), paletteHex006C94()},
      {"paletteThemeColor6A", paletteThemeColor6A(), paletteHex007FAD()},
      {"paletteThemeColor9C", paletteThemeColor9C(), paletteHex24386E()},
  };
  for (const auto& c : shared)
    EXPECT_EQ(c.color, c.fallback) << c.name;

  struct Made {
    const char* name;
    std::shared_ptr<NSColor> color;
    std::shared_ptr<NSColor> expected;
  };
  const Made made[] = {
      {"paletteAllOnes", paletteAllOnes(), NSColor::colorWithRed(1, 1, 1, 1)},
      {"paletteSharedHighlight", paletteSharedHighlight(),
       NSColor::colorWithRed(0x1C / 255.0, 0x1C / 255.0, 0x1C / 255.0, 0.5)},
      {"paletteDropShadowStyle10Percent", paletteDropShadowStyle10Percent(),
       NSColor::colorWithCalibratedRed(0, 0, 0, 0.1)},
      {"paletteSliderEmpty", paletteSliderEmpty(), NSColor::colorWithRed(0x8E / 255.0, 0x8E / 255.0, 0x8E / 255.0, 1)},
  };
  for (const auto& c : made)
    EXPECT_TRUE(c.color->isEqual(*c.expected)) << c.name;

  EXPECT_EQ(colorTOCBackground(), nullptr) << "the declarative catalogue colours have no fallback";

  // The catalogue coming back later changes nothing: each colour was made once.
  detail::ColorCatalog::setSharedDirectory(std::string(LEXISHELF_RESOURCES_DIR) + "/colors");
  EXPECT_EQ(paletteLinkText(), paletteHex006C94());
  EXPECT_FALSE(paletteAllOnes()->isDynamic());
}

} // namespace
