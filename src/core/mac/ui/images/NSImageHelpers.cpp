#include "core/mac/ui/images/NSImageHelpers.h"

#include "core/mac/ui/IsDarkMode.h"
#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSAffineTransform.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/lexivane/base/NSColorHex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

TintedImageCache& cache()
{
  // Made once for the process and never shrunk; each test starts without entries.
  static auto& entries = TestHooks::clearedBeforeEachTest(*new TintedImageCache);
  return entries;
}

// A new image of the size with `drawing` run inside lockFocus.
std::shared_ptr<NSImage> drawn(NSSize size, const std::function<void()>& drawing)
{
  auto canvas = std::make_shared<NSImage>(size);
  canvas->lockFocus();
  drawing();
  canvas->unlockFocus();
  return canvas;
}

void interpolateHigh()
{
  if (auto context = NSGraphicsContext::current())
    context->setImageInterpolation(NSImageInterpolation::high);
}

NSRect whole(NSSize size) { return {{0, 0}, size}; }

// The icon of circledIcon and centredIcon: squeezed to the icon side when valid.
std::shared_ptr<NSImage> iconOf(const std::shared_ptr<NSImage>& image, CGFloat iconSize)
{
  if (!image->isValid())
    return image;
  return drawn({iconSize, iconSize}, [&] {
    image->draw(whole({iconSize, iconSize}), whole(image->size()), NSCompositingOperation::copy, 1.0);
  });
}

std::shared_ptr<NSImage> iconOnCanvas(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& tint,
                                      const std::shared_ptr<NSColor>& circleColor, CGFloat size, CGFloat iconSize)
{
  assertMainThread("NSImage.circledIcon");
  auto icon = tinted(iconOf(image, iconSize), tint);
  return drawn({size, size}, [&] {
    if (circleColor) {
      circleColor->set();
      NSBezierPath::bezierPathWithOvalInRect({2, 2, size - 4, size - 4}).fill();
    }
    icon->draw(NSRect{(size - iconSize) / 2, (size - iconSize) / 2, iconSize, iconSize});
  });
}

} // namespace

const TintedImageCache& tintedImageCache() { return cache(); }

std::shared_ptr<NSImage> tinted(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& with)
{
  assertMainThread("NSImage.tinted");
  const ImageCacheItem key{image, hexString(*with)};
  auto& entries = cache();
  if (auto found = entries.find(key); found != entries.end())
    return found->second;
  if (!image->isValid())
    return image;
  auto copy = image->copy();
  copy->lockFocus();
  with->set();
  NSRectFillUsingOperation(whole(image->size()), NSCompositingOperation::sourceAtop);
  copy->unlockFocus();
  entries.emplace(key, copy);
  return copy;
}

std::shared_ptr<NSImage> resized(const std::shared_ptr<NSImage>& image, NSSize to)
{
  if (!image->isValid())
    return image;
  return drawn(to, [&] { image->draw(whole(to), whole(image->size()), NSCompositingOperation::copy, 1.0); });
}

std::shared_ptr<NSImage> rotatedHalfTurn(const std::shared_ptr<NSImage>& image)
{
  if (!image->isValid())
    return image;
  const NSSize size = image->size();
  return drawn(size, [&] {
    interpolateHigh();
    NSAffineTransform transform;
    transform.translate(size.width / 2, size.height / 2);
    transform.rotate(180);
    transform.translate(-size.width / 2, -size.height / 2);
    transform.concat();
    image->draw(NSPoint{0, 0}, whole(size), NSCompositingOperation::sourceOver, 1.0);
  });
}

std::shared_ptr<NSImage> rotated(const std::shared_ptr<NSImage>& image, CGFloat byDegrees)
{
  if (!image->isValid())
    return image;
  const NSSize size = image->size();
  const CGFloat side = std::max(size.width, size.height);
  const CGFloat shift = std::abs(size.width - size.height) / 2;
  return drawn({side, side}, [&] {
    interpolateHigh();
    NSAffineTransform transform;
    transform.translate(side / 2, side / 2);
    transform.rotate(byDegrees);
    transform.translate(-side / 2, -side / 2);
    transform.translate(shift, 0);
    transform.concat();
    // Of the square source rectangle only the image's own part holds pixels.
    image->draw(NSPoint{0, 0}, whole(size), NSCompositingOperation::sourceOver, 1.0);
  });
}

std::shared_ptr<NSImage> flippedHorizontally(const std::shared_ptr<NSImage>& image)
{
  if (!image->isValid())
    return image;
  const NSSize size = image->size();
  return drawn(size, [&] {
    interpolateHigh();
    NSAffineTransform transform;
    transform.translate(size.width, 0);
    transform.scale(-1, 1);
    transform.concat();
    image->draw(NSPoint{0, 0}, whole(size), NSCompositingOperation::sourceOver, 1.0);
  });
}

std::shared_ptr<NSImage> roundedCorners(const std::shared_ptr<NSImage>& image, CGFloat radius)
{
  if (!image->isValid())
    return image;
  const NSSize size = image->size();
  return drawn(size, [&] {
    interpolateHigh();
    auto clip = NSBezierPath::bezierPathWithRoundedRect(whole(size), radius, radius);
    clip.setWindingRule(NSWindingRule::evenOdd);
    clip.addClip();
    image->draw(NSPoint{0, 0}, NSZeroRect, NSCompositingOperation::sourceOver, 1.0);
  });
}

std::shared_ptr<NSImage> keptRoundedCorners(const std::shared_ptr<NSImage>& image, CGFloat radius)
{
  assertMainThread("NSImage.keptRoundedCorners");
  if (!image)
    return image;
  // Made once for the process and never shrunk; each test starts without entries.
  static auto& kept = TestHooks::clearedBeforeEachTest(*new TintedImageCache);
  const ImageCacheItem key{image, std::to_string(radius)};
  if (const auto found = kept.find(key); found != kept.end())
    return found->second;
  auto rounded = roundedCorners(image, radius);
  kept.emplace(key, rounded);
  return rounded;
}

std::shared_ptr<NSImage> circled(const std::shared_ptr<NSImage>& image, NSSize size)
{
  assertMainThread("NSImage.circled");
  return drawn(size, [&] {
    paletteCircleOver()->set();
    NSBezierPath::bezierPathWithOvalInRect({2, 2, size.width - 4, size.width - 4}).fill();
    const NSSize own = image->size();
    image->draw(NSRect{(size.width - own.width) / 2, (size.height - own.height) / 2, own.width, own.height});
  });
}

std::shared_ptr<NSImage> circledIcon(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& tint,
                                     const std::shared_ptr<NSColor>& circleColor, CGFloat size, CGFloat iconSize)
{
  return iconOnCanvas(image, tint, circleColor, size, iconSize);
}

std::shared_ptr<NSImage> centredIcon(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& tint,
                                     CGFloat size, CGFloat iconSize)
{
  return iconOnCanvas(image, tint, nullptr, size, iconSize);
}

std::shared_ptr<NSImage> appearanceIcon(const std::shared_ptr<NSImage>& image, bool circled, CGFloat size,
                                        CGFloat iconSize)
{
  assertMainThread("NSImage.appearanceIcon");
  const auto iconColor = isDarkMode() ? paletteBrandHomeIconBackground() : paletteBrandHomeIconColor();
  if (!circled)
    return centredIcon(image, iconColor, size, iconSize);
  const auto circleColor = isDarkMode() ? paletteBrandHomeIconColor() : paletteBrandHomeIconBackground();
  return circledIcon(image, iconColor, circleColor, size, iconSize);
}
