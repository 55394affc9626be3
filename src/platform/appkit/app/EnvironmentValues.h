#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

enum class ColorScheme { light, dark };

// The text-size steps, from the smallest; `large` is the standard size.
enum class ContentSizeCategory {
  extraSmall,
  small,
  medium,
  large,
  extraLarge,
  extraExtraLarge,
  extraExtraExtraLarge
};

// What a hosted view reads from its surroundings. The colour scheme follows the
// host's effective appearance; the text size follows the stand-in's text-size factor
// (1.0 unless the desktop or a test says otherwise); the layout direction is the
// host's.
struct EnvironmentValues {
  ColorScheme colorScheme = ColorScheme::light;
  ContentSizeCategory sizeCategory = ContentSizeCategory::large;
  NSUserInterfaceLayoutDirection layoutDirection = NSUserInterfaceLayoutDirection::leftToRight;
  // How much larger than standard text is; scaled metrics grow by it.
  CGFloat textSizeFactor = 1;

  // The category nearest to a text-size factor.
  static ContentSizeCategory category(CGFloat textSizeFactor);
};

// A length that grows with the text size (@ScaledMetric): its base value at the
// standard size, times the environment's text-size factor.
class ScaledMetric {
public:
  explicit ScaledMetric(CGFloat baseValue) : baseValue_(baseValue) {}
  CGFloat baseValue() const { return baseValue_; }
  CGFloat value(const EnvironmentValues& environment) const { return baseValue_ * environment.textSizeFactor; }

private:
  CGFloat baseValue_;
};
