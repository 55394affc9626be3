#include "DrawingFixture.h"

#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/NSBitmapImageRep.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

TEST(NSImageTest, CacheKeysAreNeverShared)
{
  auto a = std::make_shared<NSImage>(NSSize{1, 1});
  auto b = a->copy();
  EXPECT_NE(a->cacheKey(), b->cacheKey());
  EXPECT_NE(a->cacheKey(), std::make_shared<NSImage>(NSSize{1, 1})->cacheKey());
}

} // namespace
