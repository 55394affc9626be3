#include "core/mac/ui/StandardFonts.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSFontManager.h"

#include <gtest/gtest.h>

namespace {

TEST(StandardFonts, EachConstantHasItsSizeAndWeightAndIsMadeOnce)
{
  struct Case {
    const char* name;
    std::shared_ptr<NSFont> (*font)();
    double size;
    int cssWeight;
  };
  const Case cases[] = {
      {"systemFont8", systemFont8, 8, 400},
      {"systemFont10", systemFont10, 10, 400},
      {"systemFont11", systemFont11, 11, 400},
      {"systemFont11Medium", systemFont11Medium, 11, 500},
      {"systemFont12", systemFont12, 12, 400},
      {"systemFont12Light", systemFont12Light, 12, 300},
      {"systemFont12Medium", systemFont12Medium, 12, 500},
      {"boldSystemFont12", boldSystemFont12, 12, 700},
      {"systemFont13", systemFont13, 13, 400},
      {"systemFont13Light", systemFont13Light, 13, 300},
      {"systemFont13Medium", systemFont13Medium, 13, 500},
      {"systemFont13Semibold", systemFont13Semibold, 13, 600},
      {"boldSystemFont13", boldSystemFont13, 13, 700},
      {"systemFont14", systemFont14, 14, 400},
      {"systemFont14Medium", systemFont14Medium, 14, 500},
      {"boldSystemFont14", boldSystemFont14, 14, 700},
      {"systemFont15", systemFont15, 15, 400},
      {"systemFont15Light", systemFont15Light, 15, 300},
      {"systemFont15Medium", systemFont15Medium, 15, 500},
      {"systemFont15Semibold", systemFont15Semibold, 15, 600},
      {"systemFont16", systemFont16, 16, 400},
      {"systemFont16Light", systemFont16Light, 16, 300},
      {"systemFont16Medium", systemFont16Medium, 16, 500},
      {"boldSystemFont16", boldSystemFont16, 16, 700},
      {"systemFont17", systemFont17, 17, 400},
      {"systemFont17Light", systemFont17Light, 17, 300},
      {"systemFont17Semibold", systemFont17Semibold, 17, 600},
      {"systemFont17Bold", systemFont17Bold, 17, 700},
      {"systemFont18", systemFont18, 18, 400},
      {"systemFont18Semibold", systemFont18Semibold, 18, 600},
      {"systemFont20", systemFont20, 20, 400},
      {"boldSystemFont20", boldSystemFont20, 20, 700},
      {"systemFont22", systemFont22, 22, 400},
      {"systemFont22Light", systemFont22Light, 22, 300},
      {"systemFont22Semibold", systemFont22Semibold, 22, 600},
      {"systemFont24", systemFont24, 24, 400},
      {"systemFont24Semibold", systemFont24Semibold, 24, 600},
      {"boldSystemFont24", boldSystemFont24, 24, 700},
      {"boldSystemFont26", boldSystemFont26, 26, 700},
      {"systemFont30", systemFont30, 30, 400},
      {"systemFont30Medium", systemFont30Medium, 30, 500},
      {"systemFont32", systemFont32, 32, 400},
      {"boldSystemFont36", boldSystemFont36, 36, 700},
  };
  for (const auto& c : cases) {
    const auto font = c.font();
    ASSERT_TRUE(font) << c.name;
    EXPECT_EQ(font->pointSize(), c.size) << c.name;
    EXPECT_EQ(font->cssWeight(), c.cssWeight) << c.name;
    EXPECT_FALSE(font->isItalic()) << c.name;
    EXPECT_EQ(c.font(), font) << c.name << " is made again on a second read";
  }
}

TEST(StandardFonts, HelveticaItalicsComeFromTheInstalledFamily)
{
  // The Helvetica family is installed (its metric twin, by scripts/install-deps).
  ASSERT_TRUE(NSFontManager::shared().font("Helvetica", 0, 5, 13));
  struct Case {
    const char* name;
    std::shared_ptr<NSFont> (*font)();
    double size;
    int cssWeight;
  };
  const Case cases[] = {
      {"helveticaItalic13", helveticaItalic13, 13, 400},
      {"helveticaBoldItalic13", helveticaBoldItalic13, 13, 700},
      {"helveticaItalic16", helveticaItalic16, 16, 400},
  };
  for (const auto& c : cases) {
    const auto font = c.font();
    ASSERT_TRUE(font) << c.name;
    EXPECT_EQ(font->pointSize(), c.size) << c.name;
    EXPECT_EQ(font->cssWeight(), c.cssWeight) << c.name;
    EXPECT_TRUE(font->isItalic()) << c.name;
    EXPECT_EQ(c.font(), font) << c.name;
  }
}

} // namespace
