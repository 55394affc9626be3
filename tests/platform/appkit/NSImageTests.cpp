#include "DrawingFixture.h"

#include "platform/appkit/controls/NSButtonCell.h"
#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/NSAffineTransform.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSBitmapImageRep.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSColorSwatch.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/text/NSStringDrawing.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/make.h"
#include "platform/logging/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace ns_image_tests {

namespace {

const std::string fixtures = std::string(LEXISHELF_TEST_SOURCE_DIR) + "/fixtures/images/";

NSImage::Bytes bytesOf(const std::string& file)
{
  std::ifstream in(fixtures + file, std::ios::binary);
  return NSImage::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isRed(const QColor& c) { return c.red() > 200 && c.blue() < 60 && c.alpha() > 200; }
bool isBlue(const QColor& c) { return c.blue() > 200 && c.red() < 60 && c.alpha() > 200; }

TEST(NSImageTest, DecodesBitmapsAndSvgAndRefusesDamagedData)
{
  auto png = NSImage::initWithData(bytesOf("redtop.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->size(), (NSSize{4, 4}));
  auto svg = NSImage::initWithContentsOfFile(fixtures + "square.svg");
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->size(), (NSSize{20, 10}));

  EXPECT_EQ(NSImage::initWithData(bytesOf("damaged.png")), nullptr);
  EXPECT_EQ(NSImage::initWithData({}), nullptr);
  EXPECT_EQ(NSImage::initWithContentsOfFile(fixtures + "missing.png"), nullptr);
  EXPECT_EQ(NSBitmapImageRep::initWithData(bytesOf("damaged.png")), nullptr);
  EXPECT_EQ(NSImage::imageNamed("../images/anything"), nullptr);
}

TEST(NSImageTest, DrawsUprightAndStretchedInEitherKindOfView)
{
  auto image = NSImage::initWithData(bytesOf("redtop.png"));
  for (bool flipped : {false, true}) {
    DrawingFixture surface(40, 20, flipped);
    surface.draw([&] { image->draw(NSRect(0, 0, 40, 20)); });
    // Image rows count from the top: red on top, blue below, whatever the view's flip.
    EXPECT_TRUE(isRed(surface.image().pixelColor(20, 3))) << "flipped=" << flipped;
    EXPECT_TRUE(isBlue(surface.image().pixelColor(20, 16))) << "flipped=" << flipped;
  }
}

TEST(NSImageTest, SvgRendersAtTheDrawnSize)
{
  auto svg = NSImage::initWithContentsOfFile(fixtures + "square.svg");
  DrawingFixture surface(80, 40, false);
  surface.draw([&] { svg->draw(NSRect(0, 0, 80, 40)); });
  EXPECT_TRUE(isRed(surface.at(38, 20)));
  EXPECT_EQ(surface.at(42, 20).alpha(), 0);
}

TEST(NSImageTest, FractionAndSourceRectangle)
{
  auto image = NSImage::initWithData(bytesOf("redtop.png"));
  DrawingFixture surface(20, 10, false);
  surface.draw([&] {
    image->draw(NSRect(0, 0, 10, 10), NSRect(0, 0, 4, 2), NSCompositingOperation::sourceOver, 1);
    image->draw(NSRect(10, 0, 10, 10), NSZeroRect, NSCompositingOperation::sourceOver, 0.5);
  });
  // The lower half of the image (blue) fills the first square.
  EXPECT_TRUE(isBlue(surface.at(5, 5)));
  EXPECT_NEAR(surface.at(15, 8).alpha(), 128, 3);
}

TEST(NSImageTest, LockFocusDrawsIntoTheImageFromTheBottomLeft)
{
  auto image = std::make_shared<NSImage>(NSSize{10, 10});
  image->lockFocus();
  NSColor::colorWithRed(1, 0, 0, 1)->setFill();
  NSRectFill(NSRect(0, 0, 10, 5));
  image->unlockFocus();
  EXPECT_EQ(NSGraphicsContext::current(), nullptr);

  auto pixels = image->cgImage();
  ASSERT_TRUE(pixels);
  auto rep = NSBitmapImageRep::initWithData(image->tiffRepresentation());
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->pixelsWide(), 10);
  auto reloaded = NSImage::initWithData(rep->representation(NSBitmapImageFileType::png));
  ASSERT_TRUE(reloaded);
  DrawingFixture surface(10, 10, false);
  surface.draw([&] { reloaded->draw(NSRect(0, 0, 10, 10)); });
  EXPECT_TRUE(isRed(surface.at(5, 2)));
  EXPECT_EQ(surface.at(5, 8).alpha(), 0);
}

// A named glyph painted in black alone draws in the label colour for the dark
// appearance; artwork with colours of its own keeps them.
TEST(NSImageTest, NamedBlackGlyphsTakeTheLabelColourInTheDarkAppearance)
{
  struct Case {
    const char* name;
    int x, y; // a pixel of the artwork, from the top left of its 24-point square
    bool light; // drawn light in the dark appearance
  };
  const Case cases[] = {{"checkmark", 14, 12, true}, {"search_progress", 21, 12, true},
                        {"checkmark_circle_fill", 4, 12, false}};
  for (const auto& c : cases) {
    auto image = NSImage::imageNamed(c.name);
    ASSERT_TRUE(image) << c.name;
    for (const auto& appearance : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
      DrawingFixture surface(24, 24, true);
      NSAppearance::named(appearance)->performAsCurrentDrawingAppearance(
          [&] { surface.draw([&] { image->draw(NSRect(0, 0, 24, 24)); }); });
      const QColor ink = surface.at(c.x, c.y);
      const bool dark = appearance == NSAppearance::Name::darkAqua;
      EXPECT_GT(ink.alpha(), 150) << c.name;
      EXPECT_EQ(ink.lightness() > 128, dark && c.light) << c.name << (dark ? " dark" : " light");
    }
  }
}

// Artwork with a variant for the dark look (the logo's dark lettering would vanish on a
// dark window) is one image that draws the variant of the look in force, each time.
TEST(NSImageTest, ANamedImageWithADarkVariantDrawsTheVariantOfEachLook)
{
  auto logo = NSImage::imageNamed("logo_sign_in");
  ASSERT_TRUE(logo && logo->isValid());
  const auto lightLetters = [&](const NSAppearance::Name& look) {
    DrawingFixture surface(240, 64, true);
    NSAppearance::named(look)->performAsCurrentDrawingAppearance(
        [&] { surface.draw([&] { logo->draw(NSRect(0, 0, 240, 64)); }); });
    int light = 0, dark = 0;
    for (int y = 16; y < 48; ++y)
      for (int x = 80; x < 236; ++x) {
        const QColor ink = surface.at(x, y);
        if (ink.alpha() > 150)
          ++(ink.lightness() > 160 ? light : dark);
      }
    return std::pair{light, dark};
  };
  for (const auto& look : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua, NSAppearance::Name::aqua}) {
    const auto [light, dark] = lightLetters(look);
    const bool darkLook = look == NSAppearance::Name::darkAqua;
    EXPECT_GT(darkLook ? light : dark, 150) << "the lettering is drawn, " << look.rawValue;
    EXPECT_EQ(darkLook ? dark : light, 0) << "in the lettering of its own look, " << look.rawValue;
  }
  EXPECT_EQ(NSImage::imageNamed("logo_sign_in"), logo);
}

TEST(NSImageTest, CacheKeysAreNeverShared)
{
  auto a = std::make_shared<NSImage>(NSSize{1, 1});
  auto b = a->copy();
  EXPECT_NE(a->cacheKey(), b->cacheKey());
  EXPECT_NE(a->cacheKey(), std::make_shared<NSImage>(NSSize{1, 1})->cacheKey());
}

} // namespace

namespace {

NSImage::Bytes text(const std::string& s) { return NSImage::Bytes(s.begin(), s.end()); }

// Red left half, blue right half.
const char* halves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                     R"(<rect width="10" height="20" fill="#ff0000"/><rect x="10" width="10" height="20" fill="#0000ff"/></svg>)";

// Black and white stripes two points wide.
std::string stripes()
{
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)";
  for (int x = 0; x < 40; x += 4)
    svg += "<rect x=\"" + std::to_string(x) + "\" width=\"2\" height=\"40\" fill=\"#000000\"/>" + "<rect x=\"" +
           std::to_string(x + 2) + "\" width=\"2\" height=\"40\" fill=\"#ffffff\"/>";
  return svg + "</svg>";
}

TEST(NSImageTest, SvgDrawnThroughARotationStaysSharp)
{
  auto image = NSImage::initWithData(text(halves));
  ASSERT_TRUE(image);
  for (double degrees : {90.0, 270.0}) {
    SCOPED_TRACE(degrees);
    DrawingFixture surface(40, 40, false);
    surface.draw([&] {
      NSAffineTransform turn;
      turn.translate(20, 20);
      turn.rotate(degrees);
      turn.concat();
      image->draw(NSRect(-10, -10, 20, 20));
    });
    // A quarter turn puts the halves above and below the centre.
    const QColor above = surface.at(20, 25), below = surface.at(20, 15);
    EXPECT_TRUE(degrees == 90 ? isRed(below) && isBlue(above) : isRed(above) && isBlue(below))
        << above.name().toStdString() << " over " << below.name().toStdString();
  }

  // At 45 degrees narrow stripes keep their black and white cores.
  auto striped = NSImage::initWithData(text(stripes()));
  DrawingFixture surface(80, 80, false);
  surface.draw([&] {
    NSAffineTransform turn;
    turn.translate(40, 40);
    turn.rotate(45);
    turn.concat();
    striped->draw(NSRect(-20, -20, 40, 40));
  });
  int pure = 0, opaque = 0;
  for (int x = 30; x < 50; ++x)
    for (int y = 30; y < 50; ++y) {
      const QColor c = surface.image().pixelColor(x, y);
      if (c.alpha() < 250)
        continue;
      ++opaque;
      pure += c.lightnessF() < 0.12 || c.lightnessF() > 0.88;
    }
  ASSERT_GT(opaque, 300);
  EXPECT_GT(double(pure) / opaque, 0.4) << pure << " of " << opaque << " pixels are clean black or white";
}

TEST(NSImageTest, DamagedImagesGiveNoImageAndSayWhy)
{
  LogCapture capture;
  EXPECT_EQ(NSImage::initWithContentsOfFile(fixtures + "damaged.png"), nullptr);
  EXPECT_EQ(NSImage::initWithData(text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect")), nullptr);
  EXPECT_EQ(NSImage::initWithContentsOfFile(fixtures + "missing.png"), nullptr) << "missing is not damaged";
  std::vector<std::string> messages;
  for (const auto& line : capture.lines())
    if (line.logger.find("appkit.images") != std::string::npos)
      messages.push_back(line.message);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("damaged.png gives no image: "), std::string::npos) << messages[0];
  EXPECT_NE(messages[1].find("the SVG does not parse"), std::string::npos) << messages[1];
}

TEST(NSImageTest, TheApplicationsNamedImagesAreShipped)
{
  // Names as the application asks for them, spaces and symbol names included.
  for (const char* name : {"default-cover", "AppIcon", "checkmark.circle.fill", "circle.fill", "info.circle",
                           "exclamationmark triangle", "question circle", "IconsMiscellaneousx small", "warning",
                           "askwyn-summative-complete", "x_medium_icon", "missing_image"}) {
    auto image = NSImage::imageNamed(name);
    ASSERT_TRUE(image) << name;
    EXPECT_TRUE(image->isValid()) << name;
    EXPECT_EQ(NSImage::imageNamed(name), image) << "the same object for the same name";
  }
  // And every file there decodes.
  LogCapture capture;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LEXISHELF_RESOURCES_DIR) + "/images")) {
    ++count;
    EXPECT_TRUE(NSImage::initWithContentsOfFile(entry.path().string())) << entry.path();
  }
  EXPECT_GT(count, 100);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(NSImageTest, LockFocusDrawsAtTheScreensBackingScale)
{
  NSPlatformSettings::shared().setScreens({{{0, 0, 1000, 800}, {0, 0, 1000, 780}, 2}});
  auto image = std::make_shared<NSImage>(NSSize{10, 10});
  image->lockFocus();
  NSColor::colorWithRed(1, 0, 0, 1)->setFill();
  NSRectFill(NSRect(0, 0, 0.5, 10)); // half a point: one device pixel
  image->unlockFocus();
  EXPECT_EQ(image->size(), (NSSize{10, 10}));
  auto rep = NSBitmapImageRep::initWithData(image->tiffRepresentation());
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->pixelsWide(), 20);
  auto pixels = image->cgImage();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width(), 20u);
}

} // namespace

namespace {

// Where any pixel of the image is mostly the colour (red or blue).
bool anyPixel(const NSImage& image, bool (*match)(const QColor&))
{
  const auto bytes = image.tiffRepresentation();
  const QImage pixels = QImage::fromData(bytes.data(), int(bytes.size()), "PNG");
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      if (match(pixels.pixelColor(x, y)))
        return true;
  return false;
}

TEST(NSImageTest, TextDrawnWhileTheImageHasFocusLeavesItsPixels)
{
  const NSAttributedString::Attributes red{{NSAttributedString::Key::font, NSFont::systemFont(24)},
                                           {NSAttributedString::Key::foregroundColor, NSColor::colorWithSRGBRed(1, 0, 0, 1)}};
  struct Case {
    const char* what;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"at a point", [&] { NSAttributedString("MMMM", red).draw(NSPoint{2, 2}); }},
      {"in a rectangle", [&] { NSAttributedString("MMMM", red).draw(NSRect{0, 0, 100, 40}); }},
      {"with the truncating options", [&] { NSAttributedString("MMMM", red).draw(NSRect{0, 0, 100, 40}, 41); }},
      {"a plain string", [&] { NSStringDrawing::draw("MMMM", NSPoint{2, 2}, red); }},
      // A button's title taller than its frame shows cut at the frame, where a text
      // box shorter than one line would hold no line.
      {"a button title taller than its frame", [&] {
         auto view = make<NSView>(NSRect{0, 0, 100, 40});
         NSButtonCell cell("MMMM");
         cell.drawTitle(NSAttributedString("MMMM", red), NSRect{0, 5, 100, 20}, *view);
       }},
  };
  for (const auto& c : cases) {
    auto image = std::make_shared<NSImage>(NSSize{100, 40});
    image->lockFocus();
    c.draw();
    image->unlockFocus();
    EXPECT_TRUE(anyPixel(*image, isRed)) << c.what;
  }

  // The cut title stays inside its frame: rows 15 to 35 from the top of the image.
  auto image = std::make_shared<NSImage>(NSSize{100, 40});
  image->lockFocus();
  auto view = make<NSView>(NSRect{0, 0, 100, 40});
  NSButtonCell("").drawTitle(NSAttributedString("MMMM", red), NSRect{0, 5, 100, 20}, *view);
  image->unlockFocus();
  const auto bytes = image->tiffRepresentation();
  const QImage pixels = QImage::fromData(bytes.data(), int(bytes.size()), "PNG");
  for (int y : {0, 14, 36, 39})
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(pixels.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

} // namespace

// A colour swatch covers the whole image in the colour the drawing appearance gives it,
// and leaves the context's own fill alone.
TEST(NSImageTest, AColourSwatchFillsTheImageForTheDrawingAppearance)
{
  const auto allOnes = NSColor::colorWithName("PaletteAllOnes", [](const NSAppearance& appearance) {
    return appearance.name() == NSAppearance::Name::darkAqua ? NSColor::colorWithWhite(0.2, 1)
                                                             : NSColor::colorWithWhite(1, 1);
  });
  for (const auto& name : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    const bool dark = name == NSAppearance::Name::darkAqua;
    auto image = std::make_shared<NSImage>(NSSize{44, 44});
    NSAppearance::named(name)->performAsCurrentDrawingAppearance([&] {
      image->lockFocus();
      NSColor::colorWithRed(1, 0, 0, 1)->setFill();
      drawSwatch(*allOnes, NSRect(0, 0, 44, 44));
      NSRectFill(NSRect(0, 0, 4, 4));
      image->unlockFocus();
    });
    DrawingFixture surface(44, 44, false);
    surface.draw([&] { image->draw(NSRect(0, 0, 44, 44)); });
    for (const auto& [x, y] : {std::pair{10, 1}, {43, 1}, {43, 43}, {1, 43}, {22, 22}}) {
      const QColor pixel = surface.at(x, y);
      EXPECT_EQ(pixel.alpha(), 255) << x << "," << y;
      EXPECT_EQ(pixel.red(), dark ? 51 : 255) << x << "," << y << (dark ? " dark" : " light");
      EXPECT_EQ(pixel.red(), pixel.blue());
    }
    EXPECT_TRUE(isRed(surface.at(2, 2))) << "the fill set before the swatch still fills";
  }
  drawSwatch(*NSColor::white(), NSRect(0, 0, 4, 4)); // without a context: nothing
}

}  // namespace ns_image_tests
