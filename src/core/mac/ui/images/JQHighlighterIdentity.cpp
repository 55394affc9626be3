#include "core/mac/ui/images/JQHighlighterIdentity.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/NSColorHex.h"

namespace {
std::shared_ptr<NSColor> deviceColor(const std::string& hex)
{
  auto color = colorWithHexString(hex);
  return color ? declarativeColorDeviceRGB(*color) : nullptr;
}
} // namespace

std::string id(const JQHighlighter& highlighter) { return highlighter.getGUID(); }

std::shared_ptr<NSColor> color(const JQHighlighter& highlighter) { return deviceColor(highlighter.getHexColor()); }

std::shared_ptr<NSColor> darkColor(const JQHighlighter& highlighter)
{
  return deviceColor(highlighter.getDarkHexColor());
}
