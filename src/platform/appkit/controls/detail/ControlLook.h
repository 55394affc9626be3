#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class NSColor;
class NSFont;

// The desktop look the controls paint in: a flat light or dark theme with the accent
// colour for what is on, default or selected. Dynamic colours follow the drawing
// view's appearance.
namespace ControlLook {

std::shared_ptr<NSColor> buttonFill();
std::shared_ptr<NSColor> buttonFillPressed();
std::shared_ptr<NSColor> controlBorder();
std::shared_ptr<NSColor> fieldFill();
std::shared_ptr<NSColor> secondaryText();
std::shared_ptr<NSColor> trackFill();
std::shared_ptr<NSColor> separator();
std::shared_ptr<NSColor> groupFill();
std::shared_ptr<NSColor> onAccentText();
std::shared_ptr<NSColor> rowSelection(bool emphasized);

// The colour disabled content is drawn in: the same at half its opacity.
std::shared_ptr<NSColor> dimmed(const std::shared_ptr<NSColor>& color);

inline constexpr CGFloat buttonCornerRadius = 5;
inline constexpr CGFloat fieldCornerRadius = 4;
inline constexpr CGFloat buttonHeight = 24;
inline constexpr CGFloat buttonHorizontalPadding = 14;
inline constexpr CGFloat checkBoxSide = 14;
inline constexpr CGFloat checkBoxTitleGap = 6;
// The inset of a bezeled field's text from its edges.
inline constexpr CGFloat fieldTextInsetX = 4;
inline constexpr CGFloat fieldTextInsetY = 3;
// Text of cells is laid out with this padding on either side, as line fragments are.
inline constexpr CGFloat textPadding = 2;

} // namespace ControlLook
