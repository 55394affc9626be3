#include "core/mac/ui/views/GradientView.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSGradient.h"

GradientView::GradientView(NSRect frame) : BasicView(frame) { setDefaults(); }

GradientView::GradientView(const NSCoder& coder) : BasicView(coder) { setDefaults(); }

void GradientView::setDefaults()
{
  startingColor_ = paletteDropShadow();
  endingColor_ = paletteDefaultBackground();
}

void GradientView::draw(NSRect)
{
  updateLayer();
  if (auto gradient = NSGradient::initWithStartingColor(startingColor_, endingColor_))
    gradient->draw(bounds(), 270);
}
