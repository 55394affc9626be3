#pragma once

#include "platform/appkit/graphics/CGColor.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <QImage>

#include <memory>

// The pixels of an image at one point per pixel, rows top to bottom.
inline FrameCapture pixelsOf(const NSImage& image)
{
  const auto bytes = image.tiffRepresentation();
  return FrameCapture::ofImage(QImage::fromData(bytes.data(), int(bytes.size()), "PNG"));
}

// An image of the size, transparent but for a filled rectangle (AppKit coordinates).
inline std::shared_ptr<NSImage> imageWithPatch(NSSize size, NSRect patch, const std::shared_ptr<NSColor>& color)
{
  auto image = std::make_shared<NSImage>(size);
  image->lockFocus();
  color->set();
  NSRectFill(patch);
  image->unlockFocus();
  return image;
}
