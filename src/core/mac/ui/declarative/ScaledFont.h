#pragma once

#include "platform/appkit/app/EnvironmentValues.h"

#include <memory>
#include <string>

class NSView;

// A font of the edition's own typefaces at a point size that scales with the user's
// text size (relative to body text), as the inherited font of the content: views
// inside that set their own font keep it, and a modifier applied further in wins for
// what it wraps. A face that is not installed falls back to the system font of the
// scaled size. Main thread only.
struct ScaledFont {
  // Read from the environment; the font does not depend on it beyond the scaling.
  ContentSizeCategory sizeCategory = ContentSizeCategory::large;
  std::string name;
  double size = 0;

  ScaledFont(std::string name, double size, const EnvironmentValues& environment);

  // Makes the font the content's inherited one and answers the content.
  std::shared_ptr<NSView> body(const std::shared_ptr<NSView>& content) const;

private:
  CGFloat textSizeFactor_;
};

// The view with a ScaledFont of that name and size applied.
std::shared_ptr<NSView> scaledFont(const std::shared_ptr<NSView>& view, const std::string& name, double size,
                                   const EnvironmentValues& environment);
