#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGImage;
namespace detail {
struct ImageData;
}

// An image in points: a bitmap (with its device-pixel ratio) or an SVG drawn at the
// scale it is needed at.
class NSImage {
public:
  using Bytes = std::vector<std::uint8_t>;

  // From resources/images: "<name>.png" (with "<name>@2x.png" when present) or
  // "<name>.svg". The same object for the same name; none when missing or damaged.
  static std::shared_ptr<NSImage> imageNamed(const std::string& name);
  // PNG, JPEG, GIF or SVG bytes; none when they do not decode.
  static std::shared_ptr<NSImage> initWithData(const Bytes& data);
  static std::shared_ptr<NSImage> initWithContentsOfFile(const std::string& path);
  // A size in points equal to the pixel size unless given.
  static std::shared_ptr<NSImage> initWithCGImage(const CGImage& image, NSSize size = {});
  // A transparent image to draw into with lockFocus.
  explicit NSImage(NSSize size);
  ~NSImage();

  NSSize size() const { return size_; }
  void setSize(NSSize size) { size_ = size; }
  bool isValid() const;
  std::shared_ptr<NSImage> copy() const;
  bool isTemplate() const { return isTemplate_; }
  void setTemplate(bool isTemplate) { isTemplate_ = isTemplate; }
  const std::string& accessibilityDescription() const { return accessibilityDescription_; }
  void setAccessibilityDescription(std::string text) { accessibilityDescription_ = std::move(text); }
  // A number never used by another image.
  std::uint64_t cacheKey() const { return cacheKey_; }

  // Draws into the image (unflipped, origin at the bottom left) until unlockFocus, at
  // the main screen's backing scale.
  void lockFocus();
  void unlockFocus();

  // Into the current context, stretched to the rectangle; an empty `from` means the
  // whole image.
  void draw(const NSRect& in) const;
  void draw(const NSRect& in, const NSRect& from, NSCompositingOperation operation, CGFloat fraction) const;
  void draw(NSPoint at, const NSRect& from, NSCompositingOperation operation, CGFloat fraction) const;

  // PNG bytes (the kit's lossless encoding).
  Bytes tiffRepresentation() const;
  std::shared_ptr<CGImage> cgImage() const;

  const detail::ImageData& data() const { return *data_; }

private:
  NSImage(std::shared_ptr<detail::ImageData> data, NSSize size);

  std::shared_ptr<detail::ImageData> data_;
  NSSize size_;
  bool isTemplate_ = false;
  bool blank_ = false; // made by size and never drawn into
  std::string accessibilityDescription_;
  std::uint64_t cacheKey_;
  std::shared_ptr<NSGraphicsContext> focusContext_;
  std::shared_ptr<NSGraphicsContext> previousContext_;
};
