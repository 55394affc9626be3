#include "core/mac/ui/views/SlantedGradientView.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSGradient.h"

SlantedGradientView::SlantedGradientView(NSRect frame) : BasicView(frame) { setDefaults(); }

SlantedGradientView::SlantedGradientView(const NSCoder& coder) : BasicView(coder) { setDefaults(); }

void SlantedGradientView::setDefaults()
{
  startColor_ = fromHex("#425BA1");
  endColor_ = fromHex("#E53872");
}

void SlantedGradientView::setColors(std::shared_ptr<NSColor> start, std::shared_ptr<NSColor> end)
{
  startColor_ = std::move(start);
  endColor_ = std::move(end);
}

void SlantedGradientView::draw(NSRect)
{
  updateLayer();
  const NSRect b = bounds();
  NSBezierPath path;
  path.move({b.minX(), b.minY()});
  path.line({b.minX(), b.maxY()});
  path.line({b.maxX(), b.maxY()});
  path.line({b.maxX(), b.minY() + bottomOffset});
  path.line({b.minX(), b.minY()});
  path.close();
  if (auto gradient = NSGradient::initWithStartingColor(startColor_, endColor_))
    gradient->draw(path, 45);
}
