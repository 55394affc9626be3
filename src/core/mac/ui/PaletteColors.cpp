#include "core/mac/ui/PaletteColors.h"

#include "core/mac/ui/NSColorFromHex.h"
#include "platform/appkit/graphics/NSColor.h"

#include <string>

namespace {

// The catalogue's colour of that name, else the fallback, made only when needed.
template <class Fallback> std::shared_ptr<NSColor> catalogColor(const std::string& assetName, Fallback fallback)
{
  if (auto named = NSColor::colorNamed(assetName))
    return named;
  return fallback();
}

} // namespace

std::shared_ptr<NSColor> paletteBrandPrimary()
{
  static const auto color = catalogColor("PaletteBrandPrimary", [] { return NSColor::controlAccentColor(); });
  return color;
}

std::shared_ptr<NSColor> paletteBrandPrimaryBlue()
{
  static const auto color = catalogColor("PaletteBrandPrimary", [] { return paletteHex007FAD(); });
  return color;
}

std::shared_ptr<NSColor> paletteBrandSecondary()
{
  static const auto color = catalogColor("PaletteBrandSecondary", [] { return NSColor::highlightColor(); });
  return color;
}

std::shared_ptr<NSColor> paletteHoverBackgroundColor()
{
  static const auto color = catalogColor("PaletteHoverBackgroundColor", [] { return NSColor::controlAccentColor(); });
  return color;
}

std::shared_ptr<NSColor> paletteLibrarySelectTabColor()
{
  static const auto color = catalogColor("PaletteLibrarySelectTabColor", [] { return paletteHex002244(); });
  return color;
}

std::shared_ptr<NSColor> paletteLinkText()
{
  static const auto color = catalogColor("PaletteLinkText", [] { return paletteHex006C94(); });
  return color;
}

std::shared_ptr<NSColor> paletteBrandHomeIconColor()
{
  static const auto color = catalogColor("PaletteBrandHomeIconColor", [] { return paletteHex24386E(); });
  return color;
}

std::shared_ptr<NSColor> paletteBrandHomeIconBackground()
{
  static const auto color = catalogColor("PaletteBrandHomeIconBackground", [] { return paletteHexF2F4F9(); });
  return color;
}

std::shared_ptr<NSColor> paletteDefaultBackground()
{
  static const auto color = catalogColor("PaletteDefaultBackground", [] { return paletteHexF6F6F6(); });
  return color;
}

std::shared_ptr<NSColor> paletteBrighterText()
{
  static const auto color = catalogColor("PaletteBrighterText", [] { return fromHex("#000000"); });
  return color;
}

std::shared_ptr<NSColor> paletteUnselectedButton()
{
  static const auto color = catalogColor("PaletteUnselectedButton", [] { return paletteHex757575(); });
  return color;
}

std::shared_ptr<NSColor> paletteDropShadow()
{
  static const auto color = catalogColor("PaletteDropShadow", [] { return paletteHexDADADA(); });
  return color;
}

std::shared_ptr<NSColor> paletteAllOnes()
{
  static const auto color = catalogColor("PaletteAllOnes", [] { return fromHex("#FFFFFF"); });
  return color;
}

std::shared_ptr<NSColor> paletteNavbarAndButtonsBackground()
{
  static const auto color = catalogColor("PaletteNavbarAndButtonsBackground", [] { return paletteHexECECEC(); });
  return color;
}

std::shared_ptr<NSColor> paletteBrightText()
{
  static const auto color = catalogColor("PaletteBrightText", [] { return paletteHex1C1C1C(); });
  return color;
}

std::shared_ptr<NSColor> paletteDarkItemBorder()
{
  static const auto color = catalogColor("PaletteDarkItemBorder", [] { return paletteHexFAFAFA(); });
  return color;
}

std::shared_ptr<NSColor> paletteNavbarAndButtonsForeground()
{
  static const auto color = catalogColor("PaletteNavbarAndButtonsForeground", [] { return paletteHex3C3C3C(); });
  return color;
}

std::shared_ptr<NSColor> paletteDropShadowStyle10Percent()
{
  static const auto color =
      catalogColor("PaletteDropShadowStyle10Percent", [] { return NSColor::colorWithCalibratedRed(0, 0, 0, 0.1); });
  return color;
}

std::shared_ptr<NSColor> paletteTOCBackground()
{
  static const auto color = catalogColor("PaletteTOCBackground", [] { return fromHex("#f6f8fc"); });
  return color;
}

std::shared_ptr<NSColor> paletteLightText()
{
  static const auto color = catalogColor("PaletteLightText", [] { return paletteHex646464(); });
  return color;
}

std::shared_ptr<NSColor> paletteZoomBackground()
{
  static const auto color = catalogColor("PaletteZoomBackground", [] { return paletteHexF6F6F6(); });
  return color;
}

std::shared_ptr<NSColor> paletteSharedHighlight()
{
  static const auto color =
      catalogColor("PaletteSharedHighlight", [] { return paletteHex1C1C1C()->withAlphaComponent(0.5); });
  return color;
}

std::shared_ptr<NSColor> paletteNormalText()
{
  static const auto color = catalogColor("PaletteNormalText", [] { return paletteHex525252(); });
  return color;
}

std::shared_ptr<NSColor> paletteDeleteBackground()
{
  static const auto color = catalogColor("PaletteDeleteBackground", [] { return paletteHexEDF0F5(); });
  return color;
}

std::shared_ptr<NSColor> paletteRedError()
{
  static const auto color = catalogColor("PaletteRedError", [] { return paletteHexE71D3A(); });
  return color;
}

std::shared_ptr<NSColor> paletteSliderEmpty()
{
  static const auto color = catalogColor("PaletteSliderEmpty", [] { return fromHex("#8E8E8E"); });
  return color;
}

std::shared_ptr<NSColor> paletteRemoveFromDevice()
{
  static const auto color = catalogColor("PaletteRemoveFromDevice", [] { return paletteHexCC313D(); });
  return color;
}

std::shared_ptr<NSColor> paletteCircleOver()
{
  static const auto color = catalogColor("PaletteCircleOver", [] { return fromHex("#DFE4EB"); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor1A()
{
  static const auto color = catalogColor("ThemeColor1A", [] { return paletteHexEAF7FC(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor2A()
{
  static const auto color = catalogColor("ThemeColor2A", [] { return paletteHexB0E3F4(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor3A()
{
  static const auto color = catalogColor("ThemeColor3A", [] { return paletteHex75CFEC(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor4A()
{
  static const auto color = catalogColor("ThemeColor4A", [] { return paletteHex00A7DB(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor5A()
{
  static const auto color = catalogColor("ThemeColor5A", [] { return paletteHex0093C4(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor6A()
{
  static const auto color = catalogColor("ThemeColor6A", [] { return paletteHex007FAD(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor7A()
{
  static const auto color = catalogColor("ThemeColor7A", [] { return paletteHex006C94(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor8A()
{
  static const auto color = catalogColor("ThemeColor8A", [] { return paletteHex005A75(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor9A()
{
  static const auto color = catalogColor("ThemeColor9A", [] { return paletteHex00465C(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor3B()
{
  static const auto color = catalogColor("ThemeColor3B", [] { return paletteHexFEAD64(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor4B()
{
  static const auto color = catalogColor("ThemeColor4B", [] { return paletteHexF58525(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor5B()
{
  static const auto color = catalogColor("ThemeColor5B", [] { return paletteHexE06107(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor6B()
{
  static const auto color = catalogColor("ThemeColor6B", [] { return paletteHexCA500F(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor2C()
{
  static const auto color = catalogColor("ThemeColor2C", [] { return paletteHexD2D9ED(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor5C()
{
  static const auto color = catalogColor("ThemeColor5C", [] { return paletteHex7188C7(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor7C()
{
  static const auto color = catalogColor("ThemeColor7C", [] { return paletteHex425BA1(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor8C()
{
  static const auto color = catalogColor("ThemeColor8C", [] { return paletteHex334A88(); });
  return color;
}

std::shared_ptr<NSColor> paletteThemeColor9C()
{
  static const auto color = catalogColor("ThemeColor9C", [] { return paletteHex24386E(); });
  return color;
}

std::shared_ptr<NSColor> paletteHexEAF7FC()
{
  static const auto color = fromHex("#EAF7FC");
  return color;
}

std::shared_ptr<NSColor> paletteHexB0E3F4()
{
  static const auto color = fromHex("#B0E3F4");
  return color;
}

std::shared_ptr<NSColor> paletteHex75CFEC()
{
  static const auto color = fromHex("#75CFEC");
  return color;
}

std::shared_ptr<NSColor> paletteHex00A7DB()
{
  static const auto color = fromHex("#00A7DB");
  return color;
}

std::shared_ptr<NSColor> paletteHex0093C4()
{
  static const auto color = fromHex("#0093C4");
  return color;
}

std::shared_ptr<NSColor> paletteHex007FAD()
{
  static const auto color = fromHex("#007FAD");
  return color;
}

std::shared_ptr<NSColor> paletteHex006C94()
{
  static const auto color = fromHex("#006C94");
  return color;
}

std::shared_ptr<NSColor> paletteHex005A75()
{
  static const auto color = fromHex("#005A75");
  return color;
}

std::shared_ptr<NSColor> paletteHex00465C()
{
  static const auto color = fromHex("#00465C");
  return color;
}

std::shared_ptr<NSColor> paletteHexEDF0F5()
{
  static const auto color = fromHex("#EDF0F5");
  return color;
}

std::shared_ptr<NSColor> paletteHex343538()
{
  static const auto color = fromHex("#343538");
  return color;
}

std::shared_ptr<NSColor> paletteHexFAFAFA()
{
  static const auto color = fromHex("#FAFAFA");
  return color;
}

std::shared_ptr<NSColor> paletteHexF6F6F6()
{
  static const auto color = fromHex("#F6F6F6");
  return color;
}

std::shared_ptr<NSColor> paletteHexECECEC()
{
  static const auto color = fromHex("#ECECEC");
  return color;
}

std::shared_ptr<NSColor> paletteHexDADADA()
{
  static const auto color = fromHex("#DADADA");
  return color;
}

std::shared_ptr<NSColor> paletteHex949494()
{
  static const auto color = fromHex("#949494");
  return color;
}

std::shared_ptr<NSColor> paletteHex757575()
{
  static const auto color = fromHex("#757575");
  return color;
}

std::shared_ptr<NSColor> paletteHex646464()
{
  static const auto color = fromHex("#646464");
  return color;
}

std::shared_ptr<NSColor> paletteHex525252()
{
  static const auto color = fromHex("#525252");
  return color;
}

std::shared_ptr<NSColor> paletteHex3C3C3C()
{
  static const auto color = fromHex("#3C3C3C");
  return color;
}

std::shared_ptr<NSColor> paletteHex1C1C1C()
{
  static const auto color = fromHex("#1C1C1C");
  return color;
}

std::shared_ptr<NSColor> paletteHex2F2F39()
{
  static const auto color = fromHex("#2F2F39");
  return color;
}

std::shared_ptr<NSColor> paletteHexCC313D()
{
  static const auto color = fromHex("#CC313D");
  return color;
}

std::shared_ptr<NSColor> paletteHexE65E15()
{
  static const auto color = fromHex("#E65E15");
  return color;
}

std::shared_ptr<NSColor> paletteHexE71D3A()
{
  static const auto color = fromHex("#E71D3A");
  return color;
}

std::shared_ptr<NSColor> paletteHexFEAD64()
{
  static const auto color = fromHex("#FEAD64");
  return color;
}

std::shared_ptr<NSColor> paletteHexF58525()
{
  static const auto color = fromHex("#F58525");
  return color;
}

std::shared_ptr<NSColor> paletteHexE06107()
{
  static const auto color = fromHex("#E06107");
  return color;
}

std::shared_ptr<NSColor> paletteHexCA500F()
{
  static const auto color = fromHex("#CA500F");
  return color;
}

std::shared_ptr<NSColor> paletteHexF2F4F9()
{
  static const auto color = fromHex("#F2F4F9");
  return color;
}

std::shared_ptr<NSColor> paletteHexD2D9ED()
{
  static const auto color = fromHex("#D2D9ED");
  return color;
}

std::shared_ptr<NSColor> paletteHex7188C7()
{
  static const auto color = fromHex("#7188C7");
  return color;
}

std::shared_ptr<NSColor> paletteHex425BA1()
{
  static const auto color = fromHex("#425BA1");
  return color;
}

std::shared_ptr<NSColor> paletteHex334A88()
{
  static const auto color = fromHex("#334A88");
  return color;
}

std::shared_ptr<NSColor> paletteHex24386E()
{
  static const auto color = fromHex("#24386E");
  return color;
}

std::shared_ptr<NSColor> paletteHex002244()
{
  static const auto color = fromHex("#002244");
  return color;
}

std::shared_ptr<NSColor> paletteHexB2BEE0()
{
  static const auto color = fromHex("#B2BEE0");
  return color;
}

std::shared_ptr<NSColor> paletteHexFFFFFF()
{
  static const auto color = fromHex("#FFFFFF");
  return color;
}

std::shared_ptr<NSColor> paletteHex000000()
{
  static const auto color = fromHex("#000000");
  return color;
}

std::shared_ptr<NSColor> paletteHexE0E0E0()
{
  static const auto color = fromHex("#E0E0E0");
  return color;
}

std::shared_ptr<NSColor> paletteHexFF0000()
{
  static const auto color = fromHex("#FF0000");
  return color;
}

std::shared_ptr<NSColor> paletteHex53A3F9()
{
  static const auto color = fromHex("#53A3F9");
  return color;
}

std::shared_ptr<NSColor> paletteHexC1EBC3()
{
  static const auto color = fromHex("#C1EBC3");
  return color;
}

std::shared_ptr<NSColor> paletteHexFED7DA()
{
  static const auto color = fromHex("#FED7DA");
  return color;
}

std::shared_ptr<NSColor> paletteHexE9DCD0()
{
  static const auto color = fromHex("#E9DCD0");
  return color;
}

std::shared_ptr<NSColor> paletteHex4C331C()
{
  static const auto color = fromHex("#4C331C");
  return color;
}

std::shared_ptr<NSColor> paletteHexD4E9F1()
{
  static const auto color = fromHex("#D4E9F1");
  return color;
}

std::shared_ptr<NSColor> paletteHex2F2F38()
{
  static const auto color = fromHex("#2F2F38");
  return color;
}

std::shared_ptr<NSColor> paletteHexE7DCD1()
{
  static const auto color = fromHex("#E7DCD1");
  return color;
}

std::shared_ptr<NSColor> paletteHexD8E8F0()
{
  static const auto color = fromHex("#D8E8F0");
  return color;
}

std::shared_ptr<NSColor> paletteClear()
{
  static const auto color = NSColor::clear();
  return color;
}

std::shared_ptr<NSColor> paletteBlackHalfAlpha()
{
  static const auto color = NSColor::colorWithCalibratedWhite(0, 0.5);
  return color;
}

std::shared_ptr<NSColor> paletteBlackAlpha15()
{
  static const auto color = NSColor::colorWithCalibratedWhite(0, 0.15);
  return color;
}

std::shared_ptr<NSColor> paletteBlackAlpha20()
{
  static const auto color = NSColor::colorWithCalibratedWhite(0, 0.2);
  return color;
}

std::shared_ptr<NSColor> paletteBlackAlpha30()
{
  static const auto color = NSColor::colorWithCalibratedWhite(0, 0.3);
  return color;
}

std::shared_ptr<NSColor> paletteBlackAlpha80()
{
  static const auto color = NSColor::colorWithCalibratedWhite(0, 0.8);
  return color;
}

std::shared_ptr<NSColor> paletteWhiteHalfAlpha()
{
  static const auto color = NSColor::colorWithCalibratedWhite(1, 0.5);
  return color;
}

std::shared_ptr<NSColor> colorTOCBackground()
{
  static const auto color = NSColor::colorNamed("PaletteTOCBackground");
  return color;
}

std::shared_ptr<NSColor> colorAllOnes()
{
  static const auto color = NSColor::colorNamed("PaletteAllOnes");
  return color;
}

std::shared_ptr<NSColor> colorNormalText()
{
  static const auto color = NSColor::colorNamed("PaletteNormalText");
  return color;
}

std::shared_ptr<NSColor> colorSystemRed()
{
  static const auto color = NSColor::systemRed();
  return color;
}

std::shared_ptr<NSColor> colorSystemGray()
{
  static const auto color = NSColor::systemGray();
  return color;
}

std::shared_ptr<NSColor> declarativeColor(const NSColor& color) { return declarativeColorDeviceRGB(color); }

std::shared_ptr<NSColor> declarativeColorDeviceRGB(const NSColor& color)
{
  const auto device = color.usingColorSpace(NSColorSpace::deviceRGB);
  return NSColor::colorWithSRGBRed(device->redComponent(), device->greenComponent(), device->blueComponent(),
                                   device->alphaComponent());
}
