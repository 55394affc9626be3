#include "core/mac/ui/StandardFonts.h"

#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSFontManager.h"

namespace {

std::shared_ptr<NSFont> helvetica(unsigned traits, CGFloat size)
{
  return NSFontManager::shared().font("Helvetica", traits, 5, size);
}

} // namespace

std::shared_ptr<NSFont> systemFont8()
{
  static const auto font = NSFont::systemFont(8);
  return font;
}

std::shared_ptr<NSFont> systemFont10()
{
  static const auto font = NSFont::systemFont(10);
  return font;
}

std::shared_ptr<NSFont> systemFont11()
{
  static const auto font = NSFont::systemFont(11);
  return font;
}

std::shared_ptr<NSFont> systemFont11Medium()
{
  static const auto font = NSFont::systemFont(11, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> systemFont12()
{
  static const auto font = NSFont::systemFont(12);
  return font;
}

std::shared_ptr<NSFont> systemFont12Light()
{
  static const auto font = NSFont::systemFont(12, NSFont::Weight::light);
  return font;
}

std::shared_ptr<NSFont> systemFont12Medium()
{
  static const auto font = NSFont::systemFont(12, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont12()
{
  static const auto font = NSFont::boldSystemFont(12);
  return font;
}

std::shared_ptr<NSFont> systemFont13()
{
  static const auto font = NSFont::systemFont(13);
  return font;
}

std::shared_ptr<NSFont> systemFont13Light()
{
  static const auto font = NSFont::systemFont(13, NSFont::Weight::light);
  return font;
}

std::shared_ptr<NSFont> helveticaItalic13()
{
  static const auto font = helvetica(NSItalicFontMask, 13);
  return font;
}

std::shared_ptr<NSFont> helveticaBoldItalic13()
{
  static const auto font = helvetica(NSItalicFontMask | NSBoldFontMask, 13);
  return font;
}

std::shared_ptr<NSFont> systemFont13Medium()
{
  static const auto font = NSFont::systemFont(13, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> systemFont13Semibold()
{
  static const auto font = NSFont::systemFont(13, NSFont::Weight::semibold);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont13()
{
  static const auto font = NSFont::boldSystemFont(13);
  return font;
}

std::shared_ptr<NSFont> systemFont14()
{
  static const auto font = NSFont::systemFont(14);
  return font;
}

std::shared_ptr<NSFont> systemFont14Medium()
{
  static const auto font = NSFont::systemFont(14, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont14()
{
  static const auto font = NSFont::boldSystemFont(14);
  return font;
}

std::shared_ptr<NSFont> systemFont15()
{
  static const auto font = NSFont::systemFont(15);
  return font;
}

std::shared_ptr<NSFont> systemFont15Light()
{
  static const auto font = NSFont::systemFont(15, NSFont::Weight::light);
  return font;
}

std::shared_ptr<NSFont> systemFont15Medium()
{
  static const auto font = NSFont::systemFont(15, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> systemFont15Semibold()
{
  static const auto font = NSFont::systemFont(15, NSFont::Weight::semibold);
  return font;
}

std::shared_ptr<NSFont> systemFont16()
{
  static const auto font = NSFont::systemFont(16);
  return font;
}

std::shared_ptr<NSFont> systemFont16Light()
{
  static const auto font = NSFont::systemFont(16, NSFont::Weight::light);
  return font;
}

std::shared_ptr<NSFont> helveticaItalic16()
{
  static const auto font = helvetica(NSItalicFontMask, 16);
  return font;
}

std::shared_ptr<NSFont> systemFont16Medium()
{
  static const auto font = NSFont::systemFont(16, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont16()
{
  static const auto font = NSFont::boldSystemFont(16);
  return font;
}

std::shared_ptr<NSFont> systemFont17()
{
  static const auto font = NSFont::systemFont(17);
  return font;
}

std::shared_ptr<NSFont> systemFont17Light()
{
  static const auto font = NSFont::systemFont(17, NSFont::Weight::light);
  return font;
}

std::shared_ptr<NSFont> systemFont17Semibold()
{
  static const auto font = NSFont::systemFont(17, NSFont::Weight::semibold);
  return font;
}

std::shared_ptr<NSFont> systemFont17Bold()
{
  static const auto font = NSFont::systemFont(17, NSFont::Weight::bold);
  return font;
}

std::shared_ptr<NSFont> systemFont18()
{
  static const auto font = NSFont::systemFont(18);
  return font;
}

std::shared_ptr<NSFont> systemFont18Semibold()
{
  static const auto font = NSFont::systemFont(18, NSFont::Weight::semibold);
  return font;
}

std::shared_ptr<NSFont> systemFont20()
{
  static const auto font = NSFont::systemFont(20);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont20()
{
  static const auto font = NSFont::boldSystemFont(20);
  return font;
}

std::shared_ptr<NSFont> systemFont22()
{
  static const auto font = NSFont::systemFont(22);
  return font;
}

std::shared_ptr<NSFont> systemFont22Light()
{
  static const auto font = NSFont::systemFont(22, NSFont::Weight::light);
  return font;
}

std::shared_ptr<NSFont> systemFont22Semibold()
{
  static const auto font = NSFont::systemFont(22, NSFont::Weight::semibold);
  return font;
}

std::shared_ptr<NSFont> systemFont24()
{
  static const auto font = NSFont::systemFont(24);
  return font;
}

std::shared_ptr<NSFont> systemFont24Semibold()
{
  static const auto font = NSFont::systemFont(24, NSFont::Weight::semibold);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont24()
{
  static const auto font = NSFont::boldSystemFont(24);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont26()
{
  static const auto font = NSFont::boldSystemFont(26);
  return font;
}

std::shared_ptr<NSFont> systemFont30()
{
  static const auto font = NSFont::systemFont(30);
  return font;
}

std::shared_ptr<NSFont> systemFont30Medium()
{
  static const auto font = NSFont::systemFont(30, NSFont::Weight::medium);
  return font;
}

std::shared_ptr<NSFont> systemFont32()
{
  static const auto font = NSFont::systemFont(32);
  return font;
}

std::shared_ptr<NSFont> boldSystemFont36()
{
  static const auto font = NSFont::boldSystemFont(36);
  return font;
}
