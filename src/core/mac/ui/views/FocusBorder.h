#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class CALayer;

// The keyboard-focus border of the kit's controls: shown only while full keyboard
// access is on. Focusing gives the layer the corner radius and animates a border in
// the brand colour at half alpha in (0.4 s, "color and width"); unfocusing takes the
// border off at once and keeps the radius. Nothing happens without a layer.
void animateFocusBorder(const std::shared_ptr<CALayer>& layer, bool focused, CGFloat cornerRadius);
// Corner radius 8: the base view and most controls.
void basicFocusMe(const std::shared_ptr<CALayer>& layer, bool focused);
// Corner radius 16: cards and bars.
void largeFocusMe(const std::shared_ptr<CALayer>& layer, bool focused);
