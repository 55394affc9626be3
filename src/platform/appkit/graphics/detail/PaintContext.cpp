#include "platform/appkit/graphics/detail/PaintContext.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/AppearanceOverride.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"

namespace detail {

PaintContext::PaintContext(QPainter& painter, const NSRect& bounds, bool flipped,
                           std::shared_ptr<NSAppearance> appearance)
    : painter_(painter), previous_(NSGraphicsContext::current()), setsAppearance_(appearance != nullptr)
{
  painter.save();
  applyViewTransform(painter, bounds, flipped);
  context_ = std::make_shared<NSGraphicsContext>(std::make_shared<GraphicsPort>(painter, flipped));
  NSGraphicsContext::setCurrent(context_);
  if (setsAppearance_) {
    previousAppearance_ = currentAppearanceOverride();
    NSAppearance::setCurrent(std::move(appearance));
  }
}

PaintContext::~PaintContext()
{
  if (setsAppearance_)
    NSAppearance::setCurrent(previousAppearance_);
  NSGraphicsContext::setCurrent(previous_);
  context_->port().unwind();
  painter_.restore();
}

void PaintContext::applyViewTransform(QPainter& painter, const NSRect& bounds, bool flipped)
{
  painter.setTransform(Geometry::viewTransform(bounds, flipped), true);
}

} // namespace detail
