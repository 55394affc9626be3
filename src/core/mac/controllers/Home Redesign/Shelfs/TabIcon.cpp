#include "core/mac/controllers/Home Redesign/Shelfs/TabIcon.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "platform/appkit/graphics/NSImage.h"

std::shared_ptr<NSImage> icon(Tab tab)
{
  switch (tab) {
  case Tab::home:
    return tinted(NSImage::imageNamed("home_icon"), paletteBrighterText());
  case Tab::explore:
    return NSImage::imageNamed("Explore");
  case Tab::search:
    return NSImage::imageNamed("IconsLV Refreshsearch");
  case Tab::myLibrary:
  case Tab::favorites:
    return nullptr;
  }
  return nullptr;
}
