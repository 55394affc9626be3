#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/CGPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSGraphicsContextWithCGContext.h"
#include "platform/appkit/graphics/detail/CGImageData.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr auto premultipliedFirst = std::uint32_t(CGImageAlphaInfo::premultipliedFirst);

std::shared_ptr<CGContext> bitmap(int side)
{
  return CGContext::create(nullptr, side, side, 8, 4 * side, CGColorSpaceCreateDeviceRGB(), premultipliedFirst);
}

QColor pixel(const CGImage& image, int x, int yFromBottom)
{
  return image.data().image.pixelColor(x, image.height() - 1 - yFromBottom);
}

TEST(CGContextTest, BitmapContextsRefuseWhatTheyCannotHold)
{
  EXPECT_TRUE(bitmap(4));
  EXPECT_FALSE(CGContext::create(nullptr, 0, 4, 8, 0, CGColorSpaceCreateDeviceRGB(), premultipliedFirst));
  EXPECT_FALSE(CGContext::create(nullptr, 4, 4, 16, 32, CGColorSpaceCreateDeviceRGB(), premultipliedFirst));
  EXPECT_FALSE(CGContext::create(nullptr, 4, 4, 8, 8, CGColorSpaceCreateDeviceRGB(), premultipliedFirst));
}

TEST(CGContextTest, OriginIsAtTheBottomLeftAndShadowsFallBelowForNegativeHeights)
{
  auto context = bitmap(40);
  context->saveGState();
  context->setShadow(NSSize{0, -5}, 0, CGColor{0, 0, 1, 1});
  context->setFillColor(CGColor{1, 0, 0, 1});
  context->fill(NSRect(10, 20, 20, 10));
  context->restoreGState();
  context->fillEllipse(NSRect(0, 0, 6, 6));
  auto image = context->makeImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 40);
  EXPECT_EQ(pixel(*image, 20, 25), QColor(255, 0, 0));
  EXPECT_EQ(pixel(*image, 20, 17), QColor(0, 0, 255));
  EXPECT_EQ(pixel(*image, 20, 32).alpha(), 0);
  // The state restore dropped the fill colour: the ellipse is black.
  EXPECT_EQ(pixel(*image, 3, 3), QColor(0, 0, 0));
}

TEST(CGContextTest, ImagesAreDrawnUpright)
{
  auto source = bitmap(10);
  source->setFillColor(CGColor{1, 0, 0, 1});
  source->fill(NSRect(0, 5, 10, 5)); // top half red
  auto sourceImage = source->makeImage();

  auto context = bitmap(20);
  context->draw(*sourceImage, NSRect(0, 0, 20, 20));
  auto image = context->makeImage();
  EXPECT_EQ(pixel(*image, 10, 15), QColor(255, 0, 0));
  EXPECT_EQ(pixel(*image, 10, 4).alpha(), 0);
}

TEST(CGContextTest, EllipsePathWithATransform)
{
  const auto rotation = CGAffineTransform::rotation(std::numbers::pi / 2);
  const NSRect box = CGPath::ellipseIn(NSRect(0, 0, 20, 10), rotation).boundingBox();
  EXPECT_NEAR(box.minX(), -10, 1e-9);
  EXPECT_NEAR(box.width(), 10, 1e-9);
  EXPECT_NEAR(box.height(), 20, 1e-9);
}

// The rows and columns that hold ink (alpha above half), in bitmap pixels from the top left.
struct Ink {
  int left = 1000, right = -1, top = 1000, bottom = -1;
  int widthOfRow(const QImage& image, int row) const
  {
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
      count += image.pixelColor(x, row).alpha() > 128;
    return count;
  }
};

Ink inkOf(const QImage& image)
{
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > 128) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST(CGContextTest, AGraphicsContextOverABitmapDrawsTextUprightWhereItIsPut)
{
  auto bitmapContext = bitmap(36);
  NSGraphicsContext::setCurrent(NSGraphicsContextWithCGContext(bitmapContext, false));
  ASSERT_FALSE(NSGraphicsContext::current()->isFlipped());
  const NSAttributedString number("T", {{NSAttributedString::Key::font, NSFont::boldSystemFont(24)},
                                        {NSAttributedString::Key::foregroundColor, NSColor::white()}});
  const NSSize size = number.size();
  number.draw(NSRect((36 - size.width) / 2, (36 - size.height) / 2, size.width, size.height));
  NSGraphicsContext::setCurrent(nullptr);

  const QImage image = bitmapContext->makeImage()->data().image;
  const Ink ink = inkOf(image);
  ASSERT_GE(ink.right, 0) << "the text was drawn";
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 17.5, 1.5) << "centred across";
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 17.5, 4) << "centred up and down, within the line's descent";
  EXPECT_GT(ink.widthOfRow(image, ink.top + 1), 2 * ink.widthOfRow(image, ink.bottom - 1))
      << "upright: the bar of the T is at the top";
}

} // namespace
