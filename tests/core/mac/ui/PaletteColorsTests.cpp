#include "ColorTestSupport.h"

#include "core/mac/ui/IsDarkMode.h"
#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Name = NSAppearance::Name;

struct CatalogueColour {
  const char* name;
  std::shared_ptr<NSColor> (*color)();
  const char* asset;
};

const CatalogueColour catalogueColours[] = {
    {"paletteBrandPrimary", paletteBrandPrimary, "PaletteBrandPrimary"},
    {"paletteBrandPrimaryBlue", paletteBrandPrimaryBlue, "PaletteBrandPrimary"},
    {"paletteBrandSecondary", paletteBrandSecondary, "PaletteBrandSecondary"},
    {"paletteHoverBackgroundColor", paletteHoverBackgroundColor, "PaletteHoverBackgroundColor"},
    {"paletteLibrarySelectTabColor", paletteLibrarySelectTabColor, "PaletteLibrarySelectTabColor"},
    {"paletteLinkText", paletteLinkText, "PaletteLinkText"},
    {"paletteBrandHomeIconColor", paletteBrandHomeIconColor, "PaletteBrandHomeIconColor"},
    {"paletteBrandHomeIconBackground", paletteBrandHomeIconBackground, "PaletteBrandHomeIconBackground"},
    {"paletteDefaultBackground", paletteDefaultBackground, "PaletteDefaultBackground"},
    {"paletteBrighterText", paletteBrighterText, "PaletteBrighterText"},
    {"paletteUnselectedButton", paletteUnselectedButton, "PaletteUnselectedButton"},
    {"paletteDropShadow", paletteDropShadow, "PaletteDropShadow"},
    {"paletteAllOnes", paletteAllOnes, "PaletteAllOnes"},
    {"paletteNavbarAndButtonsBackground", paletteNavbarAndButtonsBackground, "PaletteNavbarAndButtonsBackground"},
    {"paletteBrightText", paletteBrightText, "PaletteBrightText"},
    {"paletteDarkItemBorder", paletteDarkItemBorder, "PaletteDarkItemBorder"},
    {"paletteNavbarAndButtonsForeground", paletteNavbarAndButtonsForeground, "PaletteNavbarAndButtonsForeground"},
    {"paletteDropShadowStyle10Percent", paletteDropShadowStyle10Percent, "PaletteDropShadowStyle10Percent"},
    {"paletteTOCBackground", paletteTOCBackground, "PaletteTOCBackground"},
    {"paletteLightText", paletteLightText, "PaletteLightText"},
    {"paletteZoomBackground", paletteZoomBackground, "PaletteZoomBackground"},
    {"paletteSharedHighlight", paletteSharedHighlight, "PaletteSharedHighlight"},
    {"paletteNormalText", paletteNormalText, "PaletteNormalText"},
    {"paletteDeleteBackground", paletteDeleteBackground, "PaletteDeleteBackground"},
    {"paletteRedError", paletteRedError, "PaletteRedError"},
    {"paletteSliderEmpty", paletteSliderEmpty, "PaletteSliderEmpty"},
    {"paletteRemoveFromDevice", paletteRemoveFromDevice, "PaletteRemoveFromDevice"},
    {"paletteCircleOver", paletteCircleOver, "PaletteCircleOver"},
    {"paletteThemeColor1A", paletteThemeColor1A, "ThemeColor1A"},
    {"paletteThemeColor2A", paletteThemeColor2A, "ThemeColor2A"},
    {"paletteThemeColor3A", paletteThemeColor3A, "ThemeColor3A"},
    {"paletteThemeColor4A", paletteThemeColor4A, "ThemeColor4A"},
    {"paletteThemeColor5A", paletteThemeColor5A, "ThemeColor5A"},
    {"paletteThemeColor6A", paletteThemeColor6A, "ThemeColor6A"},
    {"paletteThemeColor7A", paletteThemeColor7A, "ThemeColor7A"},
    {"paletteThemeColor8A", paletteThemeColor8A, "ThemeColor8A"},
    {"paletteThemeColor9A", paletteThemeColor9A, "ThemeColor9A"},
    {"paletteThemeColor3B", paletteThemeColor3B, "ThemeColor3B"},
    {"paletteThemeColor4B", paletteThemeColor4B, "ThemeColor4B"},
    {"paletteThemeColor5B", paletteThemeColor5B, "ThemeColor5B"},
    {"paletteThemeColor6B", paletteThemeColor6B, "ThemeColor6B"},
    {"paletteThemeColor2C", paletteThemeColor2C, "ThemeColor2C"},
    {"paletteThemeColor5C", paletteThemeColor5C, "ThemeColor5C"},
    {"paletteThemeColor7C", paletteThemeColor7C, "ThemeColor7C"},
    {"paletteThemeColor8C", paletteThemeColor8C, "ThemeColor8C"},
    {"paletteThemeColor9C", paletteThemeColor9C, "ThemeColor9C"},
};

TEST(PaletteColors, CatalogueColoursComeFromTheColourSetsWithLightAndDarkValues)
{
  for (const auto& c : catalogueColours) {
    const auto color = c.color();
    const auto asset = NSColor::colorNamed(c.asset);
    ASSERT_TRUE(asset) << "resources/colors has no " << c.asset;
    EXPECT_TRUE(color->isEqual(*asset)) << c.name << " is not the catalogue colour " << c.asset;
    ApplicationAppearance::setSystemIsDark(false);
    const CGColor light = color->cgColor();
    ApplicationAppearance::setSystemIsDark(true);
    EXPECT_NE(color->cgColor(), light) << c.name << " looks the same in the dark";
    EXPECT_EQ(c.color(), color) << c.name << " is made again on a second read";
  }
}

// The highlight of a selected or hovered sidebar entry carries the plain text colour
// (selected) and the all-ones colour (under the pointer): both read on it in either look.
TEST(PaletteColors, TheBrandHighlightCarriesBothTextColoursReadablyInEitherLook)
{
  for (const bool dark : {false, true}) {
    ApplicationAppearance::setSystemIsDark(dark);
    const CGColor highlight = paletteBrandSecondary()->cgColor();
    EXPECT_GE(contrast(paletteBrighterText()->cgColor(), highlight), 4.5) << (dark ? "dark" : "light") << ": selected";
    EXPECT_GE(contrast(paletteAllOnes()->cgColor(), highlight), 4.5) << (dark ? "dark" : "light") << ": hovered";
  }
  ApplicationAppearance::setSystemIsDark(false);
}

// Fills itself with a palette colour, as a screen's background does.
class PaletteFilledView : public NSView {
public:
  PaletteFilledView(NSRect frame, std::shared_ptr<NSColor> color) : NSView(frame), color_(std::move(color)) {}
  void draw(NSRect) override
  {
    color_->setFill();
    NSRectFill(bounds());
  }

private:
  std::shared_ptr<NSColor> color_;
};

TEST(PaletteColors, AViewDrawsThePaletteColourOfItsAppearance)
{
  auto window = make<NSWindow>(NSRect{{100, 100}, {60, 40}});
  auto follows = make<PaletteFilledView>(NSRect{0, 0, 30, 40}, paletteAllOnes());
  auto pinned = make<PaletteFilledView>(NSRect{30, 0, 30, 40}, paletteThemeColor6A());
  pinned->setAppearance(NSAppearance::named(Name::aqua));
  window->contentView()->addSubview(follows);
  window->contentView()->addSubview(pinned);

  struct Case {
    const char* what;
    bool systemDark;
    std::shared_ptr<NSAppearance> application;
    CGColor following;
  };
  const CGColor white = rgb(0xFFFFFF), darkBackground = rgb(0x000000), sky6 = rgb(0x007FAD);
  const Case cases[] = {
      {"light system", false, nullptr, white},
      {"dark system", true, nullptr, darkBackground},
      {"application forced light", true, NSAppearance::named(Name::aqua), white},
      {"application forced dark", false, NSAppearance::named(Name::darkAqua), darkBackground},
  };
  for (const auto& c : cases) {
    ApplicationAppearance::setSystemIsDark(c.systemDark);
    ApplicationAppearance::setAppearance(c.application);
    const auto frame = FrameCapture::of(*window);
    EXPECT_TRUE(near(frame.pixel(15, 20), c.following)) << c.what;
    EXPECT_TRUE(near(frame.pixel(45, 20), sky6)) << c.what << ": the view pinned to light keeps its colour";
  }
}

TEST(PaletteColors, FixedColoursKeepTheirValueInEveryAppearance)
{
  struct Case {
    const char* name;
    std::shared_ptr<NSColor> color;
    CGColor expected;
  };
  const Case cases[] = {
      {"paletteHex24386E", paletteHex24386E(), rgb(0x24386E)},
      {"paletteHexFFFFFF", paletteHexFFFFFF(), rgb(0xFFFFFF)},
      {"paletteClear", paletteClear(), {0, 0, 0, 0}},
      {"paletteBlackAlpha15", paletteBlackAlpha15(), {0, 0, 0, 0.15}},
      {"paletteWhiteHalfAlpha", paletteWhiteHalfAlpha(), {1, 1, 1, 0.5}},
  };
  for (const auto& c : cases)
    for (bool dark : {false, true}) {
      ApplicationAppearance::setSystemIsDark(dark);
      EXPECT_EQ(c.color->cgColor(), c.expected) << c.name;
    }
}

TEST(PaletteColors, IsDarkModeFollowsTheApplicationsEffectiveAppearance)
{
  struct Case {
    bool systemDark;
    std::shared_ptr<NSAppearance> application;
    bool dark;
  };
  const Case cases[] = {
      {false, nullptr, false},
      {true, nullptr, true},
      {true, NSAppearance::named(Name::aqua), false},
      {true, NSAppearance::named(Name::vibrantLight), false},
      {false, NSAppearance::named(Name::darkAqua), true},
      {false, NSAppearance::named(Name::vibrantDark), true},
  };
  for (const auto& c : cases) {
    ApplicationAppearance::setSystemIsDark(c.systemDark);
    ApplicationAppearance::setAppearance(c.application);
    EXPECT_EQ(isDarkMode(), c.dark) << c.systemDark << " " << (c.application ? c.application->name().rawValue : "none");
  }
}

TEST(PaletteColors, DeclarativeColoursAreFixedComponentsOfTheColourAsItIsNow)
{
  const auto clear = declarativeColor(*NSColor::clear());
  EXPECT_FALSE(clear->isDynamic());
  EXPECT_EQ(clear->cgColor(), (CGColor{0, 0, 0, 0}));

  ApplicationAppearance::setSystemIsDark(true);
  const auto dark = declarativeColor(*paletteAllOnes());
  ApplicationAppearance::setSystemIsDark(false);
  EXPECT_FALSE(dark->isDynamic());
  EXPECT_EQ(dark->cgColor(), rgb(0x000000)) << "resolved when converted, not when drawn";

  ASSERT_TRUE(colorTOCBackground());
  EXPECT_TRUE(colorTOCBackground()->isEqual(*paletteTOCBackground()));
  EXPECT_TRUE(colorSystemRed()->isEqual(*NSColor::systemRed()));
}

} // namespace
