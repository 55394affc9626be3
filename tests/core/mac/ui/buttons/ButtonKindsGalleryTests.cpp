// Every custom-drawn button kind in its normal, mouse-over, pressed, disabled and
// focused states, rendered in the light and the dark appearance and kept under the
// build folder for a person to look at. A few pixels of each look are checked.
#include "ButtonPixels.h"
#include "ui/KitWindow.h"
#include "ui/GalleryCapture.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/buttons/BigButton.h"
#include "core/mac/ui/buttons/BorderedBasicButton.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/buttons/ButtonWithTwoImages.h"
#include "core/mac/ui/buttons/CheckmarkButton.h"
#include "core/mac/ui/buttons/ImageAndTextButton.h"
#include "core/mac/ui/buttons/ImageTextStateButton.h"
#include "core/mac/ui/buttons/SearchResultsFigureButton.h"
#include "core/mac/ui/buttons/SearchTypeAheadButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/buttons/TextStateButton.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Key = NSAttributedString::Key;

// The states, left to right.
enum Column { normal, over, pressed, disabled, focused };
constexpr int columns = 5;

constexpr CGFloat columnWidth = 190, left = 20, top = 20, checkBoxWidth = 90;

NSAttributedString::Attributes textIn(const std::shared_ptr<NSColor>& colour, std::shared_ptr<NSFont> font = systemFont13())
{
  return {{Key::font, std::move(font)}, {Key::foregroundColor, colour}};
}

struct Row {
  const char* name;
  CGFloat height;
  std::function<std::shared_ptr<BasicButton>(NSRect)> make;
};

std::vector<Row> rows()
{
  auto book = NSImage::imageNamed("type_ahead_toc");
  auto check = NSImage::imageNamed("checkmark");
  return {
      {"image and title", 32,
       [=](NSRect frame) {
         auto b = make<ButtonWithImageSpace>(frame);
         ButtonWithImageSpace::Setup v;
         v.title = "Check for updates";
         v.textColor = paletteBrighterText();
         v.mouseOverTextColor = paletteBrandPrimary();
         v.font = systemFont14();
         v.backgroundColor = paletteDeleteBackground();
         v.mouseOverBackgroundColor = paletteCircleOver();
         v.centered = false;
         v.horizontalBorder = 8;
         v.image = book;
         v.imageColor = paletteBrighterText();
         v.mouseOverImageColor = paletteBrandPrimary();
         b->setup(v);
         b->setCornerRadius(6);
         return b;
       }},
      {"big", 40,
       [=](NSRect frame) {
         auto b = make<BigButton>(frame);
         b->setup("Browse", true, nullptr, nullptr, nullptr);
         return b;
       }},
      {"bordered", 32,
       [=](NSRect frame) {
         auto b = make<BorderedBasicButton>(frame);
         b->setBordered(false);
         b->setBackgroundColor(paletteDeleteBackground());
         b->setCornerRadius(6);
         b->setAttributedTitle(NSAttributedString("Look up the selection", textIn(paletteBrighterText())));
         b->setHorizontalBorder(16);
         return b;
       }},
      {"two images", 32,
       [=](NSRect frame) {
         auto b = make<ButtonWithTwoImages>(frame);
         b->setup({"Show results", paletteBrighterText(), paletteBrandPrimary(), systemFont13(), "Show results",
                   paletteDefaultBackground(), paletteCircleOver(), check, NSImage::imageNamed("chevron_down_small")});
         return b;
       }},
      {"check box", 22,
       [=](NSRect frame) {
         // As wide as its box and title, as in a form: its focus ring goes round them.
         frame.size.width = checkBoxWidth;
         auto b = make<CheckmarkButton>(frame);
         b->setup("Public", paletteBrighterText(), systemFont13());
         b->setState(NSControlStateValue::on);
         return b;
       }},
      {"text tile", 34,
       [=](NSRect frame) {
         auto b = make<TextStateButton>(frame);
         b->setup("Sepia", paletteBrighterText(), paletteDeleteBackground(), systemFont14(),
                  NSColor::controlAccentColor(), {74, 34});
         b->setState(NSControlStateValue::on);
         return b;
       }},
      {"image tile", 34,
       [=](NSRect frame) {
         auto b = make<ImageOnlyStateButton>(frame);
         b->setup(book, paletteDeleteBackground(), NSColor::controlAccentColor(), {60, 34});
         return b;
       }},
      {"image and text tile", 40,
       [=](NSRect frame) {
         auto b = make<ImageTextStateButton>(frame);
         b->setup("I Know it", paletteBrighterText(), systemFont14(), paletteDeleteBackground(),
                  NSColor::controlAccentColor(), {170, 40}, check, book);
         b->setState(NSControlStateValue::on);
         return b;
       }},
      {"type-ahead", 50,
       [=](NSRect frame) {
         auto b = make<SearchTypeAheadButton>(frame);
         b->setContent(book, NSAttributedString("Chapter 3: Rivers", textIn(paletteBrighterText())),
                       NSAttributedString("Contents", textIn(paletteLightText(), systemFont11())), 30);
         return b;
       }},
      {"figure result", 90,
       [=](NSRect frame) {
         auto b = make<SearchResultsFigureButton>(frame);
         b->setResult(check, NSAttributedString("Figure 2", textIn(paletteBrighterText())),
                      NSAttributedString("The water cycle between the sea and the sky",
                                         textIn(paletteLightText(), systemFont11())),
                      NSAttributedString("12", textIn(paletteLightText(), systemFont11())), 3);
         return b;
       }},
      {"text result", 62,
       [=](NSRect frame) {
         auto b = make<SearchResultsTextButton>(frame);
         b->setResult(NSAttributedString("...the water of the river runs...", textIn(paletteBrighterText())),
                      NSAttributedString("7", textIn(paletteLightText(), systemFont11())));
         return b;
       }},
      {"contents entry", 40,
       [=](NSRect frame) {
         auto b = make<TOCButton>(frame);
         b->setContent("Rivers and lakes", textIn(paletteBrighterText()), systemFont13(), "12",
                       textIn(paletteLightText()));
         return b;
       }},
      {"help tile", 110,
       [=](NSRect frame) {
         auto b = make<ImageAndTextButton>(frame);
         b->setBackgroundColor(paletteDeleteBackground());
         b->setCornerRadius(8);
         b->setContent(book, std::string("Reader Overview"), textIn(paletteBrighterText()));
         return b;
       }},
      {"recent search", 28,
       [=](NSRect frame) {
         auto b = make<IndentedButton>(frame);
         b->setBordered(false);
         b->setAttributedTitle(NSAttributedString("water cycle", textIn(paletteBrighterText())));
         return b;
       }},
  };
}

TEST(ButtonKindsGallery, EveryKindInEveryStateInLightAndDark)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  const auto kinds = rows();
  CGFloat height = top;
  for (const auto& row : kinds)
    height += row.height + 14;
  KitWindow kit{{left * 2 + columns * columnWidth, height}};
  kit.content->setWantsLayer(true);

  std::vector<std::vector<std::shared_ptr<BasicButton>>> buttons;
  std::vector<CGFloat> rowTops;
  CGFloat y = top;
  for (const auto& row : kinds) {
    rowTops.push_back(y);
    std::vector<std::shared_ptr<BasicButton>> states;
    for (int column = 0; column < columns; ++column) {
      // Window coordinates grow upwards: the row's top is `y` points below the top.
      const NSRect frame{left + column * columnWidth, height - y - row.height, columnWidth - 16, row.height};
      auto button = kit.add(row.make(frame));
      button->setUseBasicFocusMe(true);
      states.push_back(button);
    }
    buttons.push_back(states);
    y += row.height + 14;
  }
  for (auto& states : buttons) {
    // Mouse-over as the base button announces it from its tracking area.
    states[over]->enteredTrackingArea().send();
    states[pressed]->highlight(true);
    states[disabled]->setEnabled(false);
    if (auto big = std::dynamic_pointer_cast<BigButton>(states[focused]))
      big->setSelected(true);
    else
      states[focused]->showFocusBorder(true, true);
  }

  struct Look {
    NSAppearance::Name appearance;
    const char* file;
  };
  for (const Look& look : {Look{NSAppearance::Name::aqua, "button-kinds-light.png"},
                           Look{NSAppearance::Name::darkAqua, "button-kinds-dark.png"}}) {
    useAppearance(look.appearance);
    auto picture = captureOnDefaultBackground(kit);
    EXPECT_TRUE(picture.savePNG(galleryPath(look.file).c_str()));

    // Pixel (x, y) of a button's own top-left coordinates.
    auto at = [&](std::size_t row, int column, int x, int yy) {
      return picture.pixel(int(left + column * columnWidth) + x, int(rowTops[row]) + yy);
    };
    // The image-and-title button: its ground, and the mouse-over ground.
    EXPECT_TRUE(near(at(0, normal, 3, 3), paletteDeleteBackground()->cgColor())) << look.file;
    EXPECT_TRUE(near(at(0, over, 3, 3), paletteCircleOver()->cgColor())) << look.file;
    // The big button casts its shadow while hovered: 4 points right of its edge.
    EXPECT_FALSE(near(at(1, over, 176, 20), paletteDefaultBackground()->cgColor())) << look.file << ": shadow";
    EXPECT_TRUE(near(at(1, normal, 176, 20), paletteDefaultBackground()->cgColor())) << look.file;
    // The two-image button's check mark, a glyph drawn in black, shows on its ground in
    // either appearance (it stands 41 to 65 points in, before the title).
    const CGColor ground = paletteDefaultBackground()->cgColor();
    double strongest = 0;
    for (int x = 41; x < 65; ++x)
      for (int yy = 4; yy < 28; ++yy) {
        const CGColor c = at(3, normal, x, yy);
        strongest = std::max(strongest, std::abs(c.red - ground.red) + std::abs(c.green - ground.green) +
                                            std::abs(c.blue - ground.blue));
      }
    EXPECT_GT(strongest, 1.0) << look.file << ": the check mark stands out";
    // The check box: the brand colour when enabled, grey when disabled.
    EXPECT_TRUE(near(at(4, normal, 2, 11), paletteBrandPrimary()->cgColor())) << look.file;
    EXPECT_TRUE(near(at(4, disabled, 2, 11), paletteUnselectedButton()->cgColor())) << look.file;
    // A focused check box's ring goes round the box and its title, not the whole column.
    EXPECT_FALSE(near(at(4, focused, int(checkBoxWidth) + 4, 11), ground)) << look.file << ": check box ring";
    EXPECT_TRUE(near(at(4, focused, int(checkBoxWidth) + 30, 11), ground)) << look.file << ": nothing beyond it";
    // The text tile's accent ring when on.
    EXPECT_TRUE(near(at(5, normal, 0, 17), NSColor::controlAccentColor()->cgColor())) << look.file;
    // The focus border 4 points outside a focused tile.
    EXPECT_FALSE(near(at(6, focused, 30, -4), paletteDefaultBackground()->cgColor())) << look.file << ": focus";
    EXPECT_TRUE(near(at(6, normal, 30, -4), paletteDefaultBackground()->cgColor())) << look.file;
  }
  NSApp->setAppearance(nullptr);
}

} // namespace
