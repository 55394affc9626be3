#include "platform/appkit/graphics/CGContext.h"
#include "platform/appkit/graphics/CGImage.h"
#include "platform/appkit/graphics/CGPath.h"
#include "platform/appkit/graphics/detail/CGImageData.h"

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

} // namespace
