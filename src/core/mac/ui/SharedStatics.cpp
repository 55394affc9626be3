#include "core/mac/ui/SharedStatics.h"

#include "platform/appkit/graphics/NSColor.h"
#include "platform/foundation/MainThread.h"

#include <map>
#include <utility>

std::shared_ptr<NSFont> systemFontStatic(CGFloat size)
{
  assertMainThread("systemFontStatic");
  static std::map<CGFloat, std::shared_ptr<NSFont>> fonts;
  auto& font = fonts[size];
  if (!font)
    font = NSFont::systemFont(size);
  return font;
}

std::shared_ptr<NSFont> systemFontWithWeightStatic(CGFloat size, NSFont::Weight weight)
{
  assertMainThread("systemFontWithWeightStatic");
  static std::map<std::pair<CGFloat, CGFloat>, std::shared_ptr<NSFont>> fonts;
  auto& font = fonts[{size, weight.rawValue}];
  if (!font)
    font = NSFont::systemFont(size, weight);
  return font;
}

std::shared_ptr<NSColor> calibratedGrayStatic(CGFloat value, CGFloat alpha)
{
  assertMainThread("calibratedGrayStatic");
  static std::map<std::pair<CGFloat, CGFloat>, std::shared_ptr<NSColor>> colors;
  auto& color = colors[{value, alpha}];
  if (!color)
    color = NSColor::colorWithCalibratedWhite(value, alpha);
  return color;
}

std::shared_ptr<NSLayoutConstraint> makeLayoutConstraint(const std::shared_ptr<NSView>& item,
                                                         NSLayoutAttribute attribute, NSLayoutRelation relatedBy,
                                                         const std::shared_ptr<NSView>& toItem,
                                                         NSLayoutAttribute toAttribute, CGFloat multiplier,
                                                         CGFloat constant)
{
  return std::make_shared<NSLayoutConstraint>(item, attribute, relatedBy, toItem, toAttribute, multiplier, constant);
}
