#pragma once

#include "platform/appkit/graphics/CGColor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class NSAppearance;

// The colour-space tag a fixed colour carries; equality compares it.
enum class NSColorSpace { sRGB, genericRGB, deviceRGB, genericGray };

// A colour: fixed (components plus a colour-space tag) or dynamic (a name and a value
// per appearance, resolved against NSAppearance::current() whenever it is used).
class NSColor {
public:
  static std::shared_ptr<NSColor> colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  static std::shared_ptr<NSColor> colorWithSRGBRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  static std::shared_ptr<NSColor> colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  static std::shared_ptr<NSColor> colorWithDeviceRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
  static std::shared_ptr<NSColor> colorWithWhite(CGFloat white, CGFloat alpha);
  static std::shared_ptr<NSColor> colorWithCalibratedWhite(CGFloat white, CGFloat alpha);
  static std::shared_ptr<NSColor> colorWithCGColor(const CGColor& color);
  // A dynamic colour; the provider answers a colour for the appearance in force.
  using DynamicProvider = std::function<std::shared_ptr<NSColor>(const NSAppearance&)>;
  static std::shared_ptr<NSColor> colorWithName(const std::string& name, DynamicProvider provider);
  // The asset colour of that name from the application's colour sets; the same
  // object for the same name; none when there is no such colour.
  static std::shared_ptr<NSColor> colorNamed(const std::string& name);

  static std::shared_ptr<NSColor> clear();
  static std::shared_ptr<NSColor> black();
  static std::shared_ptr<NSColor> white();
  static std::shared_ptr<NSColor> gray();
  static std::shared_ptr<NSColor> systemGray();
  static std::shared_ptr<NSColor> systemRed();
  static std::shared_ptr<NSColor> systemGreen();
  static std::shared_ptr<NSColor> controlAccentColor();
  static std::shared_ptr<NSColor> highlightColor();
  static std::shared_ptr<NSColor> controlBackgroundColor();
  static std::shared_ptr<NSColor> scrubberTexturedBackgroundColor();
  static std::shared_ptr<NSColor> linkColor();
  static std::shared_ptr<NSColor> labelColor();
  // Text on a highlighted menu row (the accent): white in either appearance.
  static std::shared_ptr<NSColor> selectedMenuItemTextColor();
  static std::shared_ptr<NSColor> windowBackgroundColor();

  // The desktop's accent colour, fed by the platform settings; none restores the default.
  static void setSystemAccentColor(std::optional<CGColor> color);

  std::shared_ptr<NSColor> withAlphaComponent(CGFloat alpha) const;
  // Resolves a dynamic colour and converts it; grey conversion uses luminance.
  std::shared_ptr<NSColor> usingColorSpace(NSColorSpace space) const;

  CGFloat redComponent() const { return cgColor().red; }
  CGFloat greenComponent() const { return cgColor().green; }
  CGFloat blueComponent() const { return cgColor().blue; }
  CGFloat alphaComponent() const { return cgColor().alpha; }
  // Only for grey colours, as on the platform; others must be converted first.
  CGFloat whiteComponent() const;
  CGColor cgColor() const;
  bool isDynamic() const { return !name_.empty(); }

  // Fill and stroke of the current graphics context; nothing when there is none.
  void set() const;
  void setFill() const;
  void setStroke() const;

  // Dynamic colours: same name (and alpha change); fixed: same tag and components.
  bool isEqual(const NSColor& other) const;

private:
  NSColor(NSColorSpace space, CGColor components);
  NSColor(std::string name, DynamicProvider provider, std::optional<CGFloat> alpha);

  NSColorSpace space_ = NSColorSpace::sRGB;
  CGColor components_;
  std::string name_;
  DynamicProvider provider_;
  std::optional<CGFloat> alphaOverride_;
};
