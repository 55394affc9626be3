#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/CGColor.h"

#include <cstdint>
#include <memory>

class CGImage;
class CGPath;
namespace detail {
class GraphicsPort;
}

struct CGColorSpace {};
inline CGColorSpace CGColorSpaceCreateDeviceRGB() { return {}; }

enum class CGImageAlphaInfo : std::uint32_t { premultipliedLast = 1, premultipliedFirst = 2 };

// The Core Graphics drawing calls the system uses, over either a bitmap of its own
// (origin at the bottom left, y up) or the port of a graphics context.
class CGContext {
public:
  // A premultiplied 8-bit RGBA bitmap; none for an empty size or another depth.
  // Only a null `data` is supported: the context owns its pixels.
  static std::shared_ptr<CGContext> create(std::nullptr_t data, int width, int height, int bitsPerComponent,
                                           int bytesPerRow, CGColorSpace space, std::uint32_t bitmapInfo);
  explicit CGContext(std::shared_ptr<detail::GraphicsPort> port);
  ~CGContext();

  int width() const;
  int height() const;

  void saveGState();
  void restoreGState();
  void setFillColor(const CGColor& color);
  void setStrokeColor(const CGColor& color);
  void setLineWidth(CGFloat width);
  void fill(const NSRect& rect);
  void fillEllipse(const NSRect& in);
  void addPath(const CGPath& path);
  void fillPath();
  void strokePath();
  // A positive height moves the shadow up, as in every context of the kit.
  void setShadow(NSSize offset, CGFloat blur, const CGColor& color);
  void draw(const CGImage& image, const NSRect& in);
  void translateBy(CGFloat x, CGFloat y);
  void scaleBy(CGFloat x, CGFloat y);
  // A snapshot of a bitmap context; none for a context over a view.
  std::shared_ptr<CGImage> makeImage() const;

  const std::shared_ptr<detail::GraphicsPort>& port() const;

private:
  struct Bitmap;
  CGContext(std::unique_ptr<Bitmap> bitmap);

  std::unique_ptr<Bitmap> bitmap_;
  std::shared_ptr<detail::GraphicsPort> port_;
  std::unique_ptr<CGPath> path_;
};
