#include "core/mac/ui/boxes/ColorStackView.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"

ColorStackView::ColorStackView(NSRect frame) : NSStackView(frame), backgroundColor_(paletteDefaultBackground()) {}

ColorStackView::ColorStackView(const NSCoder& coder)
    : NSStackView(coder), backgroundColor_(paletteDefaultBackground())
{
}

void ColorStackView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

bool ColorStackView::wantsLayer() const { return NSStackView::wantsLayer(); }

void ColorStackView::setWantsLayer(bool wantsLayer)
{
  NSStackView::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void ColorStackView::updateLayer()
{
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}
