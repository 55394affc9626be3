#include "platform/appkit/controls/detail/ControlLook.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"

namespace ControlLook {

namespace {

CGColor rgb(int r, int g, int b, CGFloat a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

std::shared_ptr<NSColor> lightDark(const char* name, CGColor light, CGColor dark)
{
  return NSColor::colorWithName(name, [light, dark](const NSAppearance& appearance) {
    return NSColor::colorWithCGColor(appearance.isDark() ? dark : light);
  });
}

} // namespace

std::shared_ptr<NSColor> buttonFill()
{
  static auto color = lightDark("controlLook.buttonFill", rgb(252, 252, 252), rgb(88, 88, 90));
  return color;
}

std::shared_ptr<NSColor> buttonFillPressed()
{
  static auto color = lightDark("controlLook.buttonFillPressed", rgb(218, 218, 220), rgb(112, 112, 116));
  return color;
}

std::shared_ptr<NSColor> controlBorder()
{
  static auto color = lightDark("controlLook.controlBorder", rgb(0, 0, 0, 0.22), rgb(255, 255, 255, 0.18));
  return color;
}

std::shared_ptr<NSColor> fieldFill() { return NSColor::controlBackgroundColor(); }

std::shared_ptr<NSColor> secondaryText()
{
  static auto color = lightDark("controlLook.secondaryText", rgb(0, 0, 0, 0.45), rgb(255, 255, 255, 0.45));
  return color;
}

std::shared_ptr<NSColor> trackFill()
{
  static auto color = lightDark("controlLook.trackFill", rgb(0, 0, 0, 0.12), rgb(255, 255, 255, 0.14));
  return color;
}

std::shared_ptr<NSColor> separator()
{
  static auto color = lightDark("controlLook.separator", rgb(0, 0, 0, 0.16), rgb(255, 255, 255, 0.16));
  return color;
}

std::shared_ptr<NSColor> groupFill()
{
  static auto color = lightDark("controlLook.groupFill", rgb(0, 0, 0, 0.04), rgb(255, 255, 255, 0.05));
  return color;
}

std::shared_ptr<NSColor> onAccentText() { return NSColor::white(); }

std::shared_ptr<NSColor> rowSelection(bool emphasized)
{
  static auto unemphasized = lightDark("controlLook.rowSelection", rgb(0, 0, 0, 0.10), rgb(255, 255, 255, 0.14));
  return emphasized ? NSColor::controlAccentColor()->withAlphaComponent(0.28) : unemphasized;
}

std::shared_ptr<NSColor> dimmed(const std::shared_ptr<NSColor>& color)
{
  return color->withAlphaComponent(color->alphaComponent() * 0.5);
}

} // namespace ControlLook
