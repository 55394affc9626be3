#include "platform/appkit/graphics/NSFontManager.h"

#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/detail/QtFont.h"

#include <algorithm>

namespace {

int cssWeight(int weight)
{
  static const int table[16] = {100, 100, 200, 300, 300, 400, 500, 500, 600, 700, 800, 900, 900, 900, 900, 900};
  return table[std::clamp(weight, 0, 15)];
}

} // namespace

NSFontManager& NSFontManager::shared()
{
  static NSFontManager manager;
  return manager;
}

std::shared_ptr<NSFont> NSFontManager::font(const std::string& withFamily, unsigned traits, int weight, CGFloat size) const
{
  auto family = detail::installedFamily(withFamily);
  if (!family)
    return nullptr;
  int css = cssWeight(weight);
  if (traits & NSBoldFontMask)
    css = std::max(css, 700);
  return std::make_shared<NSFont>(withFamily, *family, css, (traits & NSItalicFontMask) != 0, size);
}
