#pragma once

#include <memory>

class NSColor;

// The palette: process-wide colours made on first read and shared from then on; the
// one-time creation is safe from any thread.
//
// Catalogue colours are the named colours of resources/colors, which change with the
// appearance by themselves; each falls back to a fixed colour when the catalogue has
// no colour of its name. The theme colours "ThemeColor<n><set>" fall back to shade n
// of the set's default ramp (Palette::sky, Palette::orange, Palette::magic).

std::shared_ptr<NSColor> paletteBrandPrimary();
std::shared_ptr<NSColor> paletteBrandPrimaryBlue();
std::shared_ptr<NSColor> paletteBrandSecondary();
std::shared_ptr<NSColor> paletteHoverBackgroundColor();
std::shared_ptr<NSColor> paletteLibrarySelectTabColor();
std::shared_ptr<NSColor> paletteLinkText();
std::shared_ptr<NSColor> paletteBrandHomeIconColor();
std::shared_ptr<NSColor> paletteBrandHomeIconBackground();
std::shared_ptr<NSColor> paletteDefaultBackground();
std::shared_ptr<NSColor> paletteBrighterText();
std::shared_ptr<NSColor> paletteUnselectedButton();
std::shared_ptr<NSColor> paletteDropShadow();
std::shared_ptr<NSColor> paletteAllOnes();
std::shared_ptr<NSColor> paletteNavbarAndButtonsBackground();
std::shared_ptr<NSColor> paletteBrightText();
std::shared_ptr<NSColor> paletteDarkItemBorder();
std::shared_ptr<NSColor> paletteNavbarAndButtonsForeground();
std::shared_ptr<NSColor> paletteDropShadowStyle10Percent();
std::shared_ptr<NSColor> paletteTOCBackground();
std::shared_ptr<NSColor> paletteLightText();
std::shared_ptr<NSColor> paletteZoomBackground();
std::shared_ptr<NSColor> paletteSharedHighlight();
std::shared_ptr<NSColor> paletteNormalText();
std::shared_ptr<NSColor> paletteDeleteBackground();
std::shared_ptr<NSColor> paletteRedError();
std::shared_ptr<NSColor> paletteSliderEmpty();
std::shared_ptr<NSColor> paletteRemoveFromDevice();
std::shared_ptr<NSColor> paletteCircleOver();
std::shared_ptr<NSColor> paletteThemeColor1A();
std::shared_ptr<NSColor> paletteThemeColor2A();
std::shared_ptr<NSColor> paletteThemeColor3A();
std::shared_ptr<NSColor> paletteThemeColor4A();
std::shared_ptr<NSColor> paletteThemeColor5A();
std::shared_ptr<NSColor> paletteThemeColor6A();
std::shared_ptr<NSColor> paletteThemeColor7A();
std::shared_ptr<NSColor> paletteThemeColor8A();
std::shared_ptr<NSColor> paletteThemeColor9A();
std::shared_ptr<NSColor> paletteThemeColor3B();
std::shared_ptr<NSColor> paletteThemeColor4B();
std::shared_ptr<NSColor> paletteThemeColor5B();
std::shared_ptr<NSColor> paletteThemeColor6B();
std::shared_ptr<NSColor> paletteThemeColor2C();
std::shared_ptr<NSColor> paletteThemeColor5C();
std::shared_ptr<NSColor> paletteThemeColor7C();
std::shared_ptr<NSColor> paletteThemeColor8C();
std::shared_ptr<NSColor> paletteThemeColor9C();

// Fixed colours, each NSColor.fromHex of the six digits in its name.
std::shared_ptr<NSColor> paletteHexEAF7FC();
std::shared_ptr<NSColor> paletteHexB0E3F4();
std::shared_ptr<NSColor> paletteHex75CFEC();
std::shared_ptr<NSColor> paletteHex00A7DB();
std::shared_ptr<NSColor> paletteHex0093C4();
std::shared_ptr<NSColor> paletteHex007FAD();
std::shared_ptr<NSColor> paletteHex006C94();
std::shared_ptr<NSColor> paletteHex005A75();
std::shared_ptr<NSColor> paletteHex00465C();
std::shared_ptr<NSColor> paletteHexEDF0F5();
std::shared_ptr<NSColor> paletteHex343538();
std::shared_ptr<NSColor> paletteHexFAFAFA();
std::shared_ptr<NSColor> paletteHexF6F6F6();
std::shared_ptr<NSColor> paletteHexECECEC();
std::shared_ptr<NSColor> paletteHexDADADA();
std::shared_ptr<NSColor> paletteHex949494();
std::shared_ptr<NSColor> paletteHex757575();
std::shared_ptr<NSColor> paletteHex646464();
std::shared_ptr<NSColor> paletteHex525252();
std::shared_ptr<NSColor> paletteHex3C3C3C();
std::shared_ptr<NSColor> paletteHex1C1C1C();
std::shared_ptr<NSColor> paletteHex2F2F39();
std::shared_ptr<NSColor> paletteHexCC313D();
std::shared_ptr<NSColor> paletteHexE65E15();
std::shared_ptr<NSColor> paletteHexE71D3A();
std::shared_ptr<NSColor> paletteHexFEAD64();
std::shared_ptr<NSColor> paletteHexF58525();
std::shared_ptr<NSColor> paletteHexE06107();
std::shared_ptr<NSColor> paletteHexCA500F();
std::shared_ptr<NSColor> paletteHexF2F4F9();
std::shared_ptr<NSColor> paletteHexD2D9ED();
std::shared_ptr<NSColor> paletteHex7188C7();
std::shared_ptr<NSColor> paletteHex425BA1();
std::shared_ptr<NSColor> paletteHex334A88();
std::shared_ptr<NSColor> paletteHex24386E();
std::shared_ptr<NSColor> paletteHex002244();
std::shared_ptr<NSColor> paletteHexB2BEE0();
std::shared_ptr<NSColor> paletteHexFFFFFF();
std::shared_ptr<NSColor> paletteHex000000();
std::shared_ptr<NSColor> paletteHexE0E0E0();
std::shared_ptr<NSColor> paletteHexFF0000();
std::shared_ptr<NSColor> paletteHex53A3F9();
std::shared_ptr<NSColor> paletteHexC1EBC3();
std::shared_ptr<NSColor> paletteHexFED7DA();
std::shared_ptr<NSColor> paletteHexE9DCD0();
std::shared_ptr<NSColor> paletteHex4C331C();
std::shared_ptr<NSColor> paletteHexD4E9F1();
std::shared_ptr<NSColor> paletteHex2F2F38();
std::shared_ptr<NSColor> paletteHexE7DCD1();
std::shared_ptr<NSColor> paletteHexD8E8F0();

// Other fixed colours: the clear colour and calibrated black or white with alpha.
std::shared_ptr<NSColor> paletteClear();
std::shared_ptr<NSColor> paletteBlackHalfAlpha();
std::shared_ptr<NSColor> paletteBlackAlpha15();
std::shared_ptr<NSColor> paletteBlackAlpha20();
std::shared_ptr<NSColor> paletteBlackAlpha30();
std::shared_ptr<NSColor> paletteBlackAlpha80();
std::shared_ptr<NSColor> paletteWhiteHalfAlpha();

// The colours of the declarative screens. There is no separate declarative colour
// type here: they are palette colours too. The three catalogue ones have no fallback
// and are none without their asset.
std::shared_ptr<NSColor> colorTOCBackground();
std::shared_ptr<NSColor> colorAllOnes();
std::shared_ptr<NSColor> colorNormalText();
std::shared_ptr<NSColor> colorSystemRed();
std::shared_ptr<NSColor> colorSystemGray();

// NSColor.declarativeColor: a fixed sRGB colour with the colour's device-RGB
// components as they are now (a dynamic colour resolves against the current
// appearance). declarativeColorDeviceRGB is the same conversion; this platform always
// takes that path.
std::shared_ptr<NSColor> declarativeColor(const NSColor& color);
std::shared_ptr<NSColor> declarativeColorDeviceRGB(const NSColor& color);
