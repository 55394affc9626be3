#include "core/mac/ui/views/FocusBorder.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/CAAnimationGroup.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/layers/CAMediaTimingFunction.h"
#include "platform/appkit/layers/CATransaction.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr CGFloat focusedBorderWidth = 3.0;

std::shared_ptr<CABasicAnimation> animation(const char* keyPath, std::any from, std::any to)
{
  auto animation = std::make_shared<CABasicAnimation>(keyPath);
  animation->setFromValue(std::move(from));
  animation->setToValue(std::move(to));
  return animation;
}

} // namespace

void animateFocusBorder(const std::shared_ptr<CALayer>& layer, bool focused, CGFloat cornerRadius)
{
  assertMainThread("animateFocusBorder");
  if (!layer || !NSApp->isFullKeyboardAccessEnabled())
    return;
  if (!focused) {
    layer->setBorderColor(paletteDefaultBackground()->cgColor());
    layer->setBorderWidth(0);
    return;
  }
  layer->setCornerRadius(cornerRadius);
  CATransaction::begin();
  const auto brand = paletteBrandPrimary();
  layer->setBorderColor(brand->withAlphaComponent(0.5)->cgColor());
  layer->setBorderWidth(focusedBorderWidth);
  auto group = std::make_shared<CAAnimationGroup>();
  group->setDuration(0.4);
  group->setAnimations({animation("borderColor", brand->withAlphaComponent(0.01)->cgColor(),
                                  brand->withAlphaComponent(0.5)->cgColor()),
                        animation("borderWidth", CGFloat(0), focusedBorderWidth)});
  group->setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::linear));
  layer->add(group, "color and width");
  CATransaction::commit();
}

void basicFocusMe(const std::shared_ptr<CALayer>& layer, bool focused) { animateFocusBorder(layer, focused, 8); }

void largeFocusMe(const std::shared_ptr<CALayer>& layer, bool focused) { animateFocusBorder(layer, focused, 16); }
