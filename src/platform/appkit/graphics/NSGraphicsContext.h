#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

namespace detail {
class GraphicsPort;
}
class CGContext;

// Raw values as on the platform.
enum class NSCompositingOperation {
  clear = 0,
  copy = 1,
  sourceOver = 2,
  sourceIn = 3,
  sourceAtop = 5,
  destinationOut = 8,
};

enum class NSImageInterpolation { automatic = 0, none = 1, low = 2, high = 3, medium = 4 };

// The drawing destination. While a view draws, current() wraps its painter in the
// view's own coordinates; outside drawing it is none and drawing calls do nothing.
class NSGraphicsContext {
public:
  explicit NSGraphicsContext(std::shared_ptr<detail::GraphicsPort> port);
  ~NSGraphicsContext();

  static std::shared_ptr<NSGraphicsContext> current();
  static void setCurrent(std::shared_ptr<NSGraphicsContext> context);

  // Saves colours, shadow, compositing, clip and transform; restore undoes the last save.
  void saveGraphicsState();
  void restoreGraphicsState();

  NSCompositingOperation compositingOperation() const;
  void setCompositingOperation(NSCompositingOperation operation);
  NSImageInterpolation imageInterpolation() const;
  void setImageInterpolation(NSImageInterpolation interpolation);
  bool shouldAntialias() const;
  void setShouldAntialias(bool antialias);
  bool isFlipped() const;
  // The same destination in Core Graphics terms.
  std::shared_ptr<CGContext> cgContext();

  detail::GraphicsPort& port() const { return *port_; }

private:
  std::shared_ptr<detail::GraphicsPort> port_;
  std::shared_ptr<CGContext> cgContext_;
};
