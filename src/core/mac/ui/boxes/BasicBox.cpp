#include "core/mac/ui/boxes/BasicBox.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/foundation/MainThread.h"

BasicBox::BasicBox(NSRect frame) : NSBox(frame), backgroundColor_(paletteDefaultBackground())
{
  assertMainThread("BasicBox.init");
}

BasicBox::BasicBox(const NSCoder& coder) : NSBox(coder), backgroundColor_(paletteDefaultBackground())
{
  assertMainThread("BasicBox.init");
}

std::string BasicBox::rotorItemLabel() const { return accessibilityLabel().value_or(""); }

void BasicBox::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  backgroundColor_ = std::move(color);
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

bool BasicBox::wantsLayer() const { return NSBox::wantsLayer(); }

void BasicBox::setWantsLayer(bool wantsLayer)
{
  NSBox::setWantsLayer(wantsLayer);
  if (this->wantsLayer())
    updateLayer();
}

void BasicBox::updateLayer()
{
  if (auto layer = this->layer())
    layer->setBackgroundColor(backgroundColor_->cgColor());
}

void BasicBox::draw(NSRect dirtyRect)
{
  updateLayer();
  NSBox::draw(dirtyRect);
}
