#pragma once

#include "core/mac/ui/buttons/BasicButton.h"

#include <cstddef>
#include <memory>

class NSColor;
class NSImage;

// A button whose chevron tells whether what it controls is expanded (state on, angle
// 180) or collapsed (off, angle 0); the owner keeps the angle in step with the state.
// Small style: a bare 26-point chevron on a hover disc; large style: a 40-point chevron
// on a shadowed disc. The angle is the animatable key "angle" once setupAnimation()
// ran, so the owner can turn the chevron through animator().
//
// Rendered and turned images are shared by every disclosure button of the process,
// keyed by size, angle and look (not by colour); an appearance change empties both
// caches so that appearance-dependent colours are picked up again.
class DisclosureButton : public BasicButton {
public:
  static constexpr float collapsedAngle = 0;
  static constexpr float expandedAngle = 180;

  explicit DisclosureButton(NSRect frame = {});
  explicit DisclosureButton(const NSCoder& coder);
  ~DisclosureButton() override;

  std::shared_ptr<NSImage> baseImage() const { return baseImage_; }
  void setBaseImage(std::shared_ptr<NSImage> image) { baseImage_ = std::move(image); }
  std::shared_ptr<NSImage> baseHoverImage() const { return baseHoverImage_; }
  void setBaseHoverImage(std::shared_ptr<NSImage> image) { baseHoverImage_ = std::move(image); }
  float currentAngle() const { return currentAngle_; }
  bool largeDisclosure() const { return largeDisclosure_; }
  CGFloat width() const { return width_; }
  CGFloat height() const { return height_; }
  std::shared_ptr<NSColor> circleColor() const { return circleColor_; }
  void setCircleColor(std::shared_ptr<NSColor> color) { circleColor_ = std::move(color); }
  std::shared_ptr<NSColor> tintColor() const { return tintColor_; }
  void setTintColor(std::shared_ptr<NSColor> color) { tintColor_ = std::move(color); }
  std::shared_ptr<NSColor> hoverBackgroundColor() const { return hoverBackgroundColor_; }
  void setHoverBackgroundColor(std::shared_ptr<NSColor> color) { hoverBackgroundColor_ = std::move(color); }

  float angle() const { return currentAngle_; }
  // Shows the not-hovered look at the angle, even while the pointer is over the button.
  virtual void setAngle(float angle);

  // Renders both looks and shows the collapsed, not-hovered chevron (angle 0).
  virtual void rebuildImages();
  // Fixes the style and size only; the caller follows with rebuildImages().
  virtual void setLargeDisclosure(bool large, std::shared_ptr<NSColor> circleColor);
  // Shows the look at the angle; the current angle stays.
  virtual void setHovered(bool hovered, float angle);
  virtual std::shared_ptr<NSImage> imageForAngle(bool hovered, float angle);
  // Shows the hovered or plain look at the angle of the button's state.
  void showHoverForState(bool hovered);
  virtual std::shared_ptr<NSImage> renderBaseImage(bool hovered);
  // Small, borderless and layer-backed, with the "angle" animation registered.
  virtual void setupAnimation();
  void appearanceChanged() override;

  // The number of images the shared caches hold.
  static std::size_t baseImageCacheCount();
  static std::size_t angleImageCacheCount();

  struct ImageCacheItem;

private:
  void setDefaults();

  std::shared_ptr<NSImage> baseImage_;
  std::shared_ptr<NSImage> baseHoverImage_;
  float currentAngle_ = 0;
  bool largeDisclosure_ = false;
  CGFloat width_ = 26;
  CGFloat height_ = 26;
  std::shared_ptr<NSColor> circleColor_;
  std::shared_ptr<NSColor> tintColor_;
  std::shared_ptr<NSColor> hoverBackgroundColor_;
};
