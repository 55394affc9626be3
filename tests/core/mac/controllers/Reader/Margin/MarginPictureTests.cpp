// Pictures of the margin for looking at, light and dark: collapsed and expanded with an
// own, a shared and a long note and a stretched page, a card being edited, and the
// study-question icons at scale 1 and 2. They are written under the build folder
// (captures/); run the program under a virtual X display with
// LEXISHELF_TEST_QPA_PLATFORM=xcb to take them on a real display.
#include "MarginFixture.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/TextViews.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <cmath>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace margin_picture_tests {

namespace {

std::string capturePath(const std::string& name)
{
  const std::filesystem::path folder = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

// The window as it shows once a change of look has been painted: a view that takes its
// layer's colour as it draws shows the new colour from its next paint, as on screen.
FrameCapture settledPicture(NSWindow& window)
{
  VirtualScheduler::current().advance(0);
  window.layoutIfNeeded();
  FrameCapture::of(window);
  return FrameCapture::of(window);
}

bool near(const CGColor& a, const CGColor& b)
{
  return std::abs(a.red - b.red) < 0.02 && std::abs(a.green - b.green) < 0.02 && std::abs(a.blue - b.blue) < 0.02;
}

TEST_F(MarginTest, PicturesOfTheMarginLightAndDark)
{
  const std::string longNote =
      "A long note that runs well past five lines of the card, so that only the first five show until more is "
      "pressed. The tide comes in twice a day, and the pools it leaves behind hold the small life of the shore.";
  for (const bool dark : {false, true}) {
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    const std::string look = dark ? "dark" : "light";
    report({{7, 40, "My own note on the tide"},
            {8, 60, "What the teacher thinks", 0, true},
            {9, 300, longNote},
            {10, 560, "Crowded one"},
            {11, 570, "Crowded two"},
            {12, 580, "Crowded three"},
            {13, 700, "", 1}},
           {{0, 0, 600, false}, {1, 600, 1400, true}}, 2000);
    const auto collapsed = settledPicture(*window);
    ASSERT_TRUE(collapsed.savePNG(capturePath("margin-collapsed-" + look).c_str()));
    EXPECT_TRUE(near(collapsed.pixel(collapsed.width() - 40, collapsed.height() - 20),
                     paletteTOCBackground()->cgColor()))
        << look << ": the margin's ground below its notes";
    expand(434);
    const auto expanded = settledPicture(*window);
    ASSERT_TRUE(expanded.savePNG(capturePath("margin-expanded-" + look).c_str()));
    EXPECT_GT(margin->pageSeparators().at(0).gutterHeight, 600) << "the crowded page is stretched";

    const auto item = std::make_shared<HighlightItem>(JQHighlightToken(13), book->book(), collection);
    margin->editHighlightNote(item, true, 120);
    cardOf(13)->noteEditTextView()->setString("Writing a new note");
    ASSERT_TRUE(settledPicture(*window).savePNG(capturePath("margin-editing-" + look).c_str()));
    margin->cancelNoteEditing();
    collapse();
  }
  NSApp->setAppearance(nullptr);
  for (const CGFloat scale : {1.0, 2.0}) {
    NSPlatformSettings::shared().setScreens({{NSRect{0, 0, 1440, 900}, NSRect{0, 0, 1440, 875}, scale}});
    int index = 0;
    for (const auto& poi : {JQContentPoiAskwyn(0, {1}, 0, 0, 1), JQContentPoiAskwyn(0, {2}, 1, 0, 1),
                            JQContentPoiAskwyn(0, {3}, 2, 1, 4), JQContentPoiAskwyn(0, {4}, 3, 1, 12),
                            JQContentPoiAskwyn(0, {5}, 7, 1, 3)}) {
      const auto icon = margin->studyQuestionIcon(poi);
      ASSERT_TRUE(icon);
      ASSERT_TRUE(pixelsOf(*icon)
                      .savePNG(capturePath("icon-" + std::to_string(int(scale)) + "x-" + std::to_string(index++)).c_str()));
    }
  }
}

// A note being written shows Save and Cancel as white symbols on the brand colour's
// rounded squares, not as empty boxes.
TEST_F(MarginTest, SaveAndCancelShowTheirWhiteSymbolsOnTheBrandColour)
{
  report({{13, 120, ""}}, {}, 2000);
  expand(434);
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(13), book->book(), collection);
  margin->editHighlightNote(item, true, 120);
  const auto card = cardOf(13);
  ASSERT_TRUE(card && card->inEditMode());
  const auto picture = settledPicture(*window);
  const CGColor brand = paletteBrandPrimary()->cgColor();
  const CGColor white = paletteAllOnes()->cgColor();
  const auto root = window->contentView();
  for (const auto& button : {card->saveButton(), card->cancelButton()}) {
    SCOPED_TRACE(button->accessibilityLabel().value_or(""));
    ASSERT_FALSE(button->isHidden());
    const NSRect box = button->convertTo(button->bounds(), root.get());
    int ground = 0, symbol = 0, all = 0;
    for (int y = int(box.minY()) + 2; y < int(box.maxY()) - 2; ++y)
      for (int x = int(box.minX()) + 2; x < int(box.maxX()) - 2; ++x) {
        // Image rows run top down.
        const auto pixel = picture.pixel(x, root->isFlipped() ? y : int(root->bounds().height()) - 1 - y);
        ground += near(pixel, brand) ? 1 : 0;
        // The symbol's strokes are thin: pixels at least half way from the ground to white.
        const auto lighter = [&](CGFloat from, CGFloat to, CGFloat value) { return value >= (from + to) / 2; };
        symbol += lighter(brand.red, white.red, pixel.red) && lighter(brand.green, white.green, pixel.green) &&
                          lighter(brand.blue, white.blue, pixel.blue)
                      ? 1
                      : 0;
        ++all;
      }
    EXPECT_GT(ground, all / 2) << "the brand colour's square";
    EXPECT_GT(symbol, all / 20) << "the white symbol on it";
  }
  margin->cancelNoteEditing();
}

} // namespace

}  // namespace margin_picture_tests
