#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSAppearance;
class NSGraphicsContext;
class QPainter;

namespace detail {

// Makes a graphics context over a view's painter current for the length of a paint:
// the view's own coordinates apply (flipped or not, from its bounds), and dynamic
// colours resolve against the view's appearance. The previous current context and
// appearance come back when it goes.
class PaintContext {
public:
  PaintContext(QPainter& painter, const NSRect& bounds, bool flipped,
               std::shared_ptr<NSAppearance> appearance = nullptr);
  ~PaintContext();
  PaintContext(const PaintContext&) = delete;
  PaintContext& operator=(const PaintContext&) = delete;

  NSGraphicsContext& context() { return *context_; }

  // The transform that makes `bounds` coordinates apply on a painter whose origin is
  // the view's top left corner.
  static void applyViewTransform(QPainter& painter, const NSRect& bounds, bool flipped);

private:
  QPainter& painter_;
  std::shared_ptr<NSGraphicsContext> context_;
  std::shared_ptr<NSGraphicsContext> previous_;
  std::shared_ptr<NSAppearance> previousAppearance_;
  bool setsAppearance_;
};

} // namespace detail
