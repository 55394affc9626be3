#include "core/mac/ui/buttons/DisclosureButton.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSShadow.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <functional>
#include <unordered_map>

struct DisclosureButton::ImageCacheItem {
  CGFloat width = 0;
  CGFloat height = 0;
  float angle = 0;
  bool hovered = false;

  bool operator==(const ImageCacheItem& other) const
  {
    return width == other.width && height == other.height && angle == other.angle && hovered == other.hovered;
  }

  struct Hash {
    std::size_t operator()(const ImageCacheItem& key) const
    {
      std::size_t seed = std::hash<CGFloat>{}(key.width);
      for (std::size_t part : {std::hash<CGFloat>{}(key.height), std::hash<float>{}(key.angle),
                               std::hash<bool>{}(key.hovered)})
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
      return seed;
    }
  };
};

namespace {

constexpr const char* chevronAsset = "chevron_down_small";

using ImageCache =
    std::unordered_map<DisclosureButton::ImageCacheItem, std::shared_ptr<NSImage>, DisclosureButton::ImageCacheItem::Hash>;

ImageCache& baseImageCache()
{
  static auto& cache = TestHooks::clearedBeforeEachTest(*new ImageCache);
  return cache;
}

ImageCache& angleImageCache()
{
  static auto& cache = TestHooks::clearedBeforeEachTest(*new ImageCache);
  return cache;
}

} // namespace

DisclosureButton::DisclosureButton(NSRect frame) : BasicButton(frame) { setDefaults(); }

DisclosureButton::DisclosureButton(const NSCoder& coder) : BasicButton(coder) { setDefaults(); }

DisclosureButton::~DisclosureButton() = default;

void DisclosureButton::setDefaults()
{
  baseImage_ = NSImage::imageNamed(chevronAsset);
  baseHoverImage_ = baseImage_;
  circleColor_ = paletteHexFFFFFF();
  tintColor_ = paletteThemeColor6A();
  hoverBackgroundColor_ = paletteHoverBackgroundColor();
  // The key exists always; it animates only once setupAnimation() adds its animation.
  registerAnimatableKey(
      "angle", [this] { return CGFloat(currentAngle_); }, [this](CGFloat value) { setAngle(float(value)); });
}

std::size_t DisclosureButton::baseImageCacheCount() { return baseImageCache().size(); }

std::size_t DisclosureButton::angleImageCacheCount() { return angleImageCache().size(); }

void DisclosureButton::setAngle(float angle)
{
  assertMainThread("DisclosureButton.angle");
  currentAngle_ = angle;
  setImage(imageForAngle(false, currentAngle_));
  setNeedsDisplay(true);
}

void DisclosureButton::setupAnimation()
{
  assertMainThread("DisclosureButton.setupAnimation");
  largeDisclosure_ = false;
  width_ = 26;
  height_ = 26;
  setWantsLayer(true);
  setBackgroundColor(paletteClear());
  setBordered(false);
  animations()["angle"] = std::make_shared<CABasicAnimation>("");
  setAngle(90);
}

void DisclosureButton::setLargeDisclosure(bool large, std::shared_ptr<NSColor> circleColor)
{
  assertMainThread("DisclosureButton.setLargeDisclosure");
  largeDisclosure_ = large;
  width_ = large ? 40 : 26;
  height_ = width_;
  circleColor_ = std::move(circleColor);
}

void DisclosureButton::rebuildImages()
{
  assertMainThread("DisclosureButton.rebuildImages");
  baseImage_ = renderBaseImage(false);
  baseHoverImage_ = renderBaseImage(true);
  setAngle(collapsedAngle);
}

void DisclosureButton::setHovered(bool hovered, float angle)
{
  assertMainThread("DisclosureButton.setHovered");
  setImage(imageForAngle(hovered, angle));
  setNeedsDisplay(true);
}

std::shared_ptr<NSImage> DisclosureButton::renderBaseImage(bool hovered)
{
  assertMainThread("DisclosureButton.renderBaseImage");
  const ImageCacheItem key{width_, height_, 0, hovered};
  auto& cache = baseImageCache();
  if (auto found = cache.find(key); found != cache.end())
    return found->second;

  auto image = std::make_shared<NSImage>(NSSize{width_, height_});
  image->lockFocus();
  setBackgroundColor(paletteClear());
  auto context = NSGraphicsContext::current();
  paletteClear()->setFill();
  NSRectFillUsingOperation(NSRect{0, 0, width_, height_},
                           context ? context->compositingOperation() : NSCompositingOperation::sourceOver);
  if (hovered && !largeDisclosure_) {
    hoverBackgroundColor_->setFill();
    NSBezierPath::bezierPathWithOvalInRect(NSRect{0, 0, 26, 26}).fill();
  }
  if (largeDisclosure_) {
    NSShadow shadow;
    shadow.setShadowOffset({0, 0});
    shadow.setShadowBlurRadius(6);
    shadow.setShadowColor(paletteDropShadowStyle10Percent());
    shadow.set();
    circleColor_->setFill();
    NSBezierPath::bezierPathWithOvalInRect(NSRect{6, 6, 28, 28}).fill();
  }
  NSShadow none;
  none.setShadowOffset({0, 0});
  none.setShadowBlurRadius(0);
  none.set();
  // On the small style's hover disc the chevron takes the colour that reads on that
  // accent, as a hovered row's title does: in the tint colour it would vanish into a disc
  // of the same accent, and white on the dark look's lighter accent hardly shows.
  const bool onDisc = hovered && !largeDisclosure_;
  if (auto chevron = NSImage::imageNamed(chevronAsset))
    tinted(chevron, onDisc ? paletteAllOnes() : tintColor_)
        ->draw(largeDisclosure_ ? NSRect{14, 15.5, 12, 7} : NSRect{8, 10, 10, 6});
  image->unlockFocus();

  cache[key] = image;
  return image;
}

void DisclosureButton::showHoverForState(bool hovered)
{
  const bool on = state() == NSControlStateValue::on;
  setImage(imageForAngle(hovered, on ? expandedAngle : collapsedAngle));
  setNeedsDisplay(true);
}

std::shared_ptr<NSImage> DisclosureButton::imageForAngle(bool hovered, float angle)
{
  assertMainThread("DisclosureButton.imageForAngle");
  const float rotation = largeDisclosure_ ? 90 - angle : angle;
  const ImageCacheItem key{width_, height_, angle, hovered};
  auto& cache = angleImageCache();
  if (auto found = cache.find(key); found != cache.end())
    return found->second;
  auto source = hovered ? baseHoverImage_ : baseImage_;
  if (!source)
    return nullptr;
  auto image = rotated(source, rotation);
  cache[key] = image;
  return image;
}

void DisclosureButton::appearanceChanged()
{
  assertMainThread("DisclosureButton.appearanceChanged");
  baseImageCache().clear();
  angleImageCache().clear();
  baseImage_ = renderBaseImage(false);
  baseHoverImage_ = renderBaseImage(true);
  setImage(imageForAngle(false, currentAngle_));
  BasicButton::appearanceChanged();
}
