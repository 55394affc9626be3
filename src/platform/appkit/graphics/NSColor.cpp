#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSColorSwatch.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSGraphicsContext.h"
#include "platform/appkit/graphics/detail/ColorCatalog.h"
#include "platform/appkit/graphics/detail/GraphicsPort.h"
#include "platform/foundation/FatalError.h"
#include "platform/foundation/TestHooks.h"

#include <iostream>
#include <map>

namespace {

const CGColor defaultAccent{0.0, 0.478, 1.0, 1.0};

std::optional<CGColor>& accentSetting()
{
  static std::optional<CGColor> storage;
  static auto& value = TestHooks::clearedBeforeEachTest(storage);
  return value;
}

CGColor rgb(int red, int green, int blue, CGFloat alpha = 1)
{
  return {red / 255.0, green / 255.0, blue / 255.0, alpha};
}

std::shared_ptr<NSColor> lightDark(const char* name, CGColor light, CGColor dark)
{
  return NSColor::colorWithName(name, [light, dark](const NSAppearance& appearance) {
    return NSColor::colorWithCGColor(appearance.isDark() ? dark : light);
  });
}

CGFloat luminance(const CGColor& color) { return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue; }

} // namespace

NSColor::NSColor(NSColorSpace space, CGColor components) : space_(space), components_(components) {}

NSColor::NSColor(std::string name, DynamicProvider provider, std::optional<CGFloat> alpha)
    : name_(std::move(name)), provider_(std::move(provider)), alphaOverride_(alpha)
{
}

std::shared_ptr<NSColor> NSColor::colorWithRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
  return colorWithSRGBRed(red, green, blue, alpha);
}

std::shared_ptr<NSColor> NSColor::colorWithSRGBRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
  return std::shared_ptr<NSColor>(new NSColor(NSColorSpace::sRGB, {red, green, blue, alpha}));
}

std::shared_ptr<NSColor> NSColor::colorWithCalibratedRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
  return std::shared_ptr<NSColor>(new NSColor(NSColorSpace::genericRGB, {red, green, blue, alpha}));
}

std::shared_ptr<NSColor> NSColor::colorWithDeviceRed(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
  return std::shared_ptr<NSColor>(new NSColor(NSColorSpace::deviceRGB, {red, green, blue, alpha}));
}

std::shared_ptr<NSColor> NSColor::colorWithWhite(CGFloat white, CGFloat alpha)
{
  return std::shared_ptr<NSColor>(new NSColor(NSColorSpace::genericGray, {white, white, white, alpha}));
}

std::shared_ptr<NSColor> NSColor::colorWithCalibratedWhite(CGFloat white, CGFloat alpha)
{
  return colorWithWhite(white, alpha);
}

std::shared_ptr<NSColor> NSColor::colorWithCGColor(const CGColor& color)
{
  return colorWithSRGBRed(color.red, color.green, color.blue, color.alpha);
}

std::shared_ptr<NSColor> NSColor::colorWithName(const std::string& name, DynamicProvider provider)
{
  if (name.empty())
    fatalError("NSColor::colorWithName needs a name");
  return std::shared_ptr<NSColor>(new NSColor(name, std::move(provider), std::nullopt));
}

std::shared_ptr<NSColor> NSColor::colorNamed(const std::string& name)
{
  static std::map<std::string, std::shared_ptr<NSColor>> storage;
  static auto& loaded = TestHooks::clearedBeforeEachTest(storage);
  if (auto found = loaded.find(name); found != loaded.end())
    return found->second;
  std::optional<detail::ColorSet> set;
  try {
    set = detail::ColorCatalog::shared().load(name);
  } catch (const detail::ColorSetError& error) {
    std::cerr << "Colour set \"" << name << "\" ignored: " << error.what() << '\n';
  }
  std::shared_ptr<NSColor> color;
  if (set) {
    const CGColor light = set->any;
    const CGColor dark = set->dark.value_or(set->any);
    color = lightDark(name.c_str(), light, dark);
  }
  loaded.emplace(name, color);
  return color;
}

std::shared_ptr<NSColor> NSColor::clear()
{
  static auto color = colorWithWhite(0, 0);
  return color;
}

std::shared_ptr<NSColor> NSColor::black()
{
  static auto color = colorWithWhite(0, 1);
  return color;
}

std::shared_ptr<NSColor> NSColor::white()
{
  static auto color = colorWithWhite(1, 1);
  return color;
}

std::shared_ptr<NSColor> NSColor::gray()
{
  static auto color = colorWithWhite(0.5, 1);
  return color;
}

std::shared_ptr<NSColor> NSColor::systemGray()
{
  static auto color = lightDark("systemGrayColor", rgb(142, 142, 147), rgb(152, 152, 157));
  return color;
}

std::shared_ptr<NSColor> NSColor::systemRed()
{
  static auto color = lightDark("systemRedColor", rgb(255, 59, 48), rgb(255, 69, 58));
  return color;
}

std::shared_ptr<NSColor> NSColor::systemGreen()
{
  static auto color = lightDark("systemGreenColor", rgb(40, 205, 65), rgb(50, 215, 75));
  return color;
}

std::shared_ptr<NSColor> NSColor::controlAccentColor()
{
  static auto color = colorWithName("controlAccentColor", [](const NSAppearance&) {
    return colorWithCGColor(accentSetting().value_or(defaultAccent));
  });
  return color;
}

std::shared_ptr<NSColor> NSColor::highlightColor()
{
  static auto color = lightDark("highlightColor", rgb(255, 255, 255), rgb(180, 180, 180));
  return color;
}

std::shared_ptr<NSColor> NSColor::controlBackgroundColor()
{
  static auto color = lightDark("controlBackgroundColor", rgb(255, 255, 255), rgb(30, 30, 30));
  return color;
}

std::shared_ptr<NSColor> NSColor::scrubberTexturedBackgroundColor()
{
  static auto color = lightDark("scrubberTexturedBackgroundColor", rgb(51, 51, 51), rgb(51, 51, 51));
  return color;
}

std::shared_ptr<NSColor> NSColor::linkColor()
{
  static auto color = lightDark("linkColor", rgb(0, 104, 218), rgb(65, 156, 255));
  return color;
}

std::shared_ptr<NSColor> NSColor::labelColor()
{
  static auto color = lightDark("labelColor", rgb(0, 0, 0, 0.85), rgb(255, 255, 255, 0.85));
  return color;
}

std::shared_ptr<NSColor> NSColor::selectedMenuItemTextColor()
{
  static auto color = lightDark("selectedMenuItemTextColor", rgb(255, 255, 255), rgb(255, 255, 255));
  return color;
}

std::shared_ptr<NSColor> NSColor::windowBackgroundColor()
{
  static auto color = lightDark("windowBackgroundColor", rgb(236, 236, 236), rgb(50, 50, 50));
  return color;
}

void NSColor::setSystemAccentColor(std::optional<CGColor> color) { accentSetting() = color; }

std::shared_ptr<NSColor> NSColor::withAlphaComponent(CGFloat alpha) const
{
  if (isDynamic())
    return std::shared_ptr<NSColor>(new NSColor(name_, provider_, alpha));
  return std::shared_ptr<NSColor>(new NSColor(space_, components_.copy(alpha)));
}

std::shared_ptr<NSColor> NSColor::usingColorSpace(NSColorSpace space) const
{
  CGColor color = cgColor();
  if (space == NSColorSpace::genericGray) {
    const CGFloat white = luminance(color);
    color = {white, white, white, color.alpha};
  }
  return std::shared_ptr<NSColor>(new NSColor(space, color));
}

CGFloat NSColor::whiteComponent() const
{
  if (isDynamic() || space_ != NSColorSpace::genericGray)
    fatalError("NSColor::whiteComponent of a colour that is not grey; convert it with usingColorSpace first");
  return components_.red;
}

CGColor NSColor::cgColor() const
{
  if (!isDynamic())
    return components_;
  auto appearance = NSAppearance::current();
  auto resolved = provider_(*appearance);
  CGColor color = resolved ? resolved->cgColor() : CGColor{};
  if (alphaOverride_)
    color.alpha = *alphaOverride_;
  return color;
}

void NSColor::set() const
{
  if (auto context = NSGraphicsContext::current()) {
    const CGColor color = cgColor();
    context->port().state().fill = color;
    context->port().state().stroke = color;
  }
}

void NSColor::setFill() const
{
  if (auto context = NSGraphicsContext::current())
    context->port().state().fill = cgColor();
}

void NSColor::setStroke() const
{
  if (auto context = NSGraphicsContext::current())
    context->port().state().stroke = cgColor();
}

void drawSwatch(const NSColor& color, const NSRect& rect)
{
  if (auto context = NSGraphicsContext::current())
    context->port().fillPath(detail::rectPath(rect), color.cgColor(), NSCompositingOperation::sourceOver);
}

bool NSColor::isEqual(const NSColor& other) const
{
  if (isDynamic() || other.isDynamic())
    return name_ == other.name_ && alphaOverride_ == other.alphaOverride_;
  return space_ == other.space_ && components_ == other.components_;
}
