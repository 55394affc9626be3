#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/graphics/NSColor.h"

#include <memory>
#include <vector>

class NSBezierPath;

// A colour ramp. Angles are degrees in the context's coordinates: 0 runs left to
// right, 90 bottom to top and 270 top to bottom in an unflipped view.
class NSGradient {
public:
  // None when fewer than two colours are given, a colour is none, or the locations do
  // not match the colours.
  static std::shared_ptr<NSGradient> initWithStartingColor(std::shared_ptr<NSColor> starting,
                                                           std::shared_ptr<NSColor> ending);
  static std::shared_ptr<NSGradient> initWithColors(std::vector<std::shared_ptr<NSColor>> colors);
  static std::shared_ptr<NSGradient> initWithColors(std::vector<std::shared_ptr<NSColor>> colors,
                                                    std::vector<CGFloat> atLocations, NSColorSpace colorSpace);

  void draw(const NSRect& in, CGFloat angle) const;
  void draw(const NSBezierPath& in, CGFloat angle) const;
  // Radial: centred at the rectangle's middle moved by relativeCenterPosition (each
  // coordinate −1…1 of the half size), reaching the farthest corner.
  void draw(const NSRect& in, NSPoint relativeCenterPosition) const;

  int numberOfColorStops() const { return int(colors_.size()); }

  NSGradient(std::vector<std::shared_ptr<NSColor>> colors, std::vector<CGFloat> locations);

private:
  std::vector<std::shared_ptr<NSColor>> colors_;
  std::vector<CGFloat> locations_;
};
