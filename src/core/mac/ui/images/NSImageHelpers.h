#pragma once

#include "core/mac/ui/images/ImageCacheItem.h"
#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <unordered_map>

class NSColor;
class NSImage;

// Image operations of the kit. Each draws into a new image and leaves the receiver as
// it is; those that check validity answer the receiver itself when it is not valid.

// A one-colour silhouette of the image in the tint, its alpha kept. The same image
// object with the same colour text answers the same tinted object every time: the
// process-wide cache never forgets an entry. Main thread only.
std::shared_ptr<NSImage> tinted(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& with);
// Stretched to the size; the aspect ratio is not kept.
std::shared_ptr<NSImage> resized(const std::shared_ptr<NSImage>& image, NSSize to);
std::shared_ptr<NSImage> rotatedHalfTurn(const std::shared_ptr<NSImage>& image);
// On a square canvas of the longer side, shifted along the picture's own x axis by
// half the difference of the sides.
std::shared_ptr<NSImage> rotated(const std::shared_ptr<NSImage>& image, CGFloat byDegrees);
// The mirror image, left to right.
std::shared_ptr<NSImage> flippedHorizontally(const std::shared_ptr<NSImage>& image);
std::shared_ptr<NSImage> roundedCorners(const std::shared_ptr<NSImage>& image, CGFloat radius);
// The same, drawn once per image object and radius and kept for the process: only for
// images that live as long as it (named images and the tints above). Main thread only.
std::shared_ptr<NSImage> keptRoundedCorners(const std::shared_ptr<NSImage>& image, CGFloat radius);
// The image centred at its own size on a canvas of `size`, over a circle in
// "PaletteCircleOver" whose both sides come from the canvas width. Main thread only.
std::shared_ptr<NSImage> circled(const std::shared_ptr<NSImage>& image, NSSize size);
// The image squeezed to iconSize and tinted, centred on a square canvas over a circle
// in the circle colour. Main thread only.
std::shared_ptr<NSImage> circledIcon(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& tint,
                                     const std::shared_ptr<NSColor>& circleColor, CGFloat size, CGFloat iconSize);
// The same without the circle. Main thread only.
std::shared_ptr<NSImage> centredIcon(const std::shared_ptr<NSImage>& image, const std::shared_ptr<NSColor>& tint,
                                     CGFloat size, CGFloat iconSize);
// The brand's home icon look: the two brand colours swap roles between the light and
// the dark appearance. Main thread only.
std::shared_ptr<NSImage> appearanceIcon(const std::shared_ptr<NSImage>& image, bool circled, CGFloat size,
                                        CGFloat iconSize);

using TintedImageCache = std::unordered_map<ImageCacheItem, std::shared_ptr<NSImage>, ImageCacheItem::Hash>;
// Every tint made so far.
const TintedImageCache& tintedImageCache();
