#include "ColorTestSupport.h"
#include "ui/ImagePixels.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/JQHighlighterIdentity.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/NSColorHex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const CGColor clearPixel{0, 0, 0, 0};

bool transparent(const CGColor& pixel) { return pixel.alpha < 0.02; }

std::shared_ptr<NSImage> blueLeftHalf() { return imageWithPatch({20, 10}, {0, 0, 10, 10}, fromHex("#0000FF")); }

TEST(ImageTint, ASilhouetteInTheTintThatKeepsTheAlphaAndLeavesTheImage)
{
  auto image = blueLeftHalf();
  auto orange = tinted(image, paletteHexE65E15());
  ASSERT_NE(orange, image);
  const auto pixels = pixelsOf(*orange);
  EXPECT_TRUE(near(pixels.pixel(5, 5), rgb(0xE65E15)));
  EXPECT_TRUE(transparent(pixels.pixel(15, 5)));
  EXPECT_TRUE(near(pixelsOf(*image).pixel(5, 5), rgb(0x0000FF))) << "the receiver is left as it was";
}

TEST(ImageTint, TheCacheAnswersTheSameObjectForTheSameImageAndColourText)
{
  auto image = blueLeftHalf();
  auto first = tinted(image, fromHex("#E65E15"));
  EXPECT_EQ(tinted(image, fromHex("#E65E15")), first) << "another colour object with the same hex text";
  EXPECT_EQ(tinted(image, paletteHexE65E15()), first);
  EXPECT_EQ(tintedImageCache().size(), 1u);
  EXPECT_NE(tinted(image, fromHex("#00FF00")), first);
  EXPECT_EQ(tintedImageCache().size(), 2u);

  // Two image objects of one file are two keys.
  const std::string file = std::string(LEXISHELF_RESOURCES_DIR) + "/images/warning.svg";
  auto one = NSImage::initWithContentsOfFile(file);
  auto two = NSImage::initWithContentsOfFile(file);
  ASSERT_TRUE(one && two);
  EXPECT_NE(tinted(one, fromHex("#E65E15")), tinted(two, fromHex("#E65E15")));
  EXPECT_EQ(tintedImageCache().size(), 4u);
  EXPECT_EQ(tintedImageCache().count(ImageCacheItem{one, hexString(*fromHex("#E65E15"))}), 1u);
}

TEST(ImageOperations, KeptRoundedCornersAreDrawnOncePerImageAndRadius)
{
  auto image = imageWithPatch({40, 40}, {0, 0, 40, 40}, fromHex("#0000FF"));
  const auto rounded = keptRoundedCorners(image, 8);
  ASSERT_NE(rounded, image);
  EXPECT_EQ(keptRoundedCorners(image, 8), rounded);
  EXPECT_NE(keptRoundedCorners(image, 4), rounded) << "another radius";
  EXPECT_NE(keptRoundedCorners(blueLeftHalf(), 8), rounded) << "another image object";
  const auto pixels = pixelsOf(*rounded);
  EXPECT_TRUE(transparent(pixels.pixel(0, 0))) << "a corner cut";
  EXPECT_TRUE(near(pixels.pixel(20, 20), rgb(0x0000FF)));
  EXPECT_FALSE(keptRoundedCorners(nullptr, 8));
}

TEST(ImageOperations, AnInvalidImageComesBackAsItselfFromEveryOperationThatChecks)
{
  auto invalid = std::make_shared<NSImage>(NSSize{0, 0});
  ASSERT_FALSE(invalid->isValid());
  EXPECT_EQ(tinted(invalid, paletteHexE65E15()), invalid);
  EXPECT_TRUE(tintedImageCache().empty()) << "not cached";
  EXPECT_EQ(resized(invalid, {10, 10}), invalid);
  EXPECT_EQ(rotatedHalfTurn(invalid), invalid);
  EXPECT_EQ(rotated(invalid, 90), invalid);
  EXPECT_EQ(flippedHorizontally(invalid), invalid);
  EXPECT_EQ(roundedCorners(invalid, 4), invalid);
}

// Each case: an operation on a 20 × 10 image blue in its top-left quadrant, the
// result's size and where blue and nothing are found (pixel rows from the top).
struct Moved {
  const char* what;
  std::function<std::shared_ptr<NSImage>(const std::shared_ptr<NSImage>&)> operation;
  NSSize size;
  std::pair<int, int> blue;
  std::pair<int, int> empty;
};

TEST(ImageOperations, EachOperationMovesThePictureWhereItShould)
{
  auto source = imageWithPatch({20, 10}, {0, 5, 10, 5}, fromHex("#0000FF"));
  const Moved cases[] = {
      {"resized to 10 x 10 squeezes", [](auto& i) { return resized(i, {10, 10}); }, {10, 10}, {2, 2}, {7, 2}},
      {"half turn", [](auto& i) { return rotatedHalfTurn(i); }, {20, 10}, {15, 7}, {5, 2}},
      {"mirror", [](auto& i) { return flippedHorizontally(i); }, {20, 10}, {15, 2}, {5, 2}},
      // Wider than tall: shifted along its own x axis, not centred.
      {"a quarter turn on a square", [](auto& i) { return rotated(i, 90); }, {20, 20}, {12, 10}, {5, 10}},
      {"rounded corners", [](auto& i) { return roundedCorners(i, 4); }, {20, 10}, {5, 2}, {0, 0}},
  };
  for (const auto& c : cases) {
    auto result = c.operation(source);
    EXPECT_EQ(result->size(), c.size) << c.what;
    const auto pixels = pixelsOf(*result);
    EXPECT_TRUE(near(pixels.pixel(c.blue.first, c.blue.second), rgb(0x0000FF))) << c.what;
    EXPECT_TRUE(transparent(pixels.pixel(c.empty.first, c.empty.second))) << c.what;
  }
}

TEST(ImageOperations, ATallImageTurnedAQuarterIsCentredOnItsSquare)
{
  // 10 wide, 20 high, blue in its top half.
  auto tall = imageWithPatch({10, 20}, {0, 10, 10, 10}, fromHex("#0000FF"));
  auto turned = rotated(tall, 90);
  EXPECT_EQ(turned->size(), (NSSize{20, 20}));
  const auto pixels = pixelsOf(*turned);
  EXPECT_TRUE(near(pixels.pixel(5, 10), rgb(0x0000FF))) << "the top turned to the left";
  EXPECT_TRUE(transparent(pixels.pixel(15, 10)));
  EXPECT_TRUE(transparent(pixels.pixel(10, 2))) << "centred: nothing above the turned picture";

  auto square = imageWithPatch({20, 20}, {0, 10, 10, 10}, fromHex("#0000FF"));
  auto same = rotated(square, 0);
  EXPECT_EQ(same->size(), (NSSize{20, 20}));
  EXPECT_TRUE(near(pixelsOf(*same).pixel(5, 5), rgb(0x0000FF)));
  EXPECT_TRUE(transparent(pixelsOf(*same).pixel(15, 15)));
}

TEST(ImageOperations, CircledDrawsTheImageAtItsSizeOverACircleOfTheCanvasWidth)
{
  auto dot = imageWithPatch({10, 10}, {0, 0, 10, 10}, fromHex("#0000FF"));
  auto badge = circled(dot, {30, 20});
  EXPECT_EQ(badge->size(), (NSSize{30, 20}));
  const auto pixels = pixelsOf(*badge);
  EXPECT_TRUE(near(pixels.pixel(15, 10), rgb(0x0000FF)));
  // The 26 × 26 oval at (2, 2) is centred at (15, 15): 5 from the top of the canvas.
  EXPECT_TRUE(near(pixels.pixel(4, 5), paletteCircleOver()->cgColor()));
  EXPECT_TRUE(transparent(pixels.pixel(1, 5)));
  EXPECT_TRUE(near(pixels.pixel(15, 1), paletteCircleOver()->cgColor())) << "the oval runs past the top";
  EXPECT_TRUE(transparent(pixels.pixel(15, 19))) << "and starts 2 points above the bottom";
}

TEST(ImageOperations, TheAppearanceIconSwapsTheBrandColoursBetweenLightAndDark)
{
  auto square = imageWithPatch({8, 8}, {0, 0, 8, 8}, fromHex("#000000"));
  for (bool dark : {false, true}) {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    const auto iconColor = (dark ? paletteBrandHomeIconBackground() : paletteBrandHomeIconColor())->cgColor();
    const auto circleColor = (dark ? paletteBrandHomeIconColor() : paletteBrandHomeIconBackground())->cgColor();
    const auto circledPixels = pixelsOf(*appearanceIcon(square, true, 40, 20));
    EXPECT_TRUE(near(circledPixels.pixel(20, 20), iconColor)) << "dark " << dark;
    EXPECT_TRUE(near(circledPixels.pixel(6, 20), circleColor)) << "dark " << dark;
    const auto plainPixels = pixelsOf(*appearanceIcon(square, false, 40, 20));
    EXPECT_TRUE(near(plainPixels.pixel(20, 20), iconColor)) << "dark " << dark;
    EXPECT_TRUE(transparent(plainPixels.pixel(6, 20))) << "dark " << dark;
  }
  NSApp->setAppearance(nullptr);
}

TEST(ImageOperations, AnInvalidIconLeavesOnlyTheCircle)
{
  auto invalid = std::make_shared<NSImage>(NSSize{0, 0});
  const auto pixels = pixelsOf(*circledIcon(invalid, fromHex("#0000FF"), fromHex("#00FF00"), 30, 10));
  EXPECT_TRUE(near(pixels.pixel(15, 15), rgb(0x00FF00)));
}

TEST(Highlighters, AreIdentifiedByTheirGUIDAndColouredFromTheirHexTexts)
{
  JQHighlighter highlighter({"guid-1", "Yellow", JQHighlighterColorEnum(0), true, false, false}, {});
  EXPECT_EQ(id(highlighter), "guid-1");
  auto light = color(highlighter);
  auto dark = darkColor(highlighter);
  ASSERT_TRUE(light && dark);
  EXPECT_TRUE(near(light->cgColor(), colorWithHexString(highlighter.getHexColor())->cgColor()));
  EXPECT_TRUE(near(dark->cgColor(), colorWithHexString(highlighter.getDarkHexColor())->cgColor()));
  EXPECT_FALSE(light->isDynamic());
}

} // namespace
