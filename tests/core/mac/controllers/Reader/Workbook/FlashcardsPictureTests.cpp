// The workbook's flashcards tab as a reader sees it, light and dark: the deck list with
// a hovered row, the entry row of a new deck with its message, the empty state, and the
// message of a side-loaded book. The pictures are kept under the build folder.
#include "FlashcardsFixture.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace flashcards_picture_tests {

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool nearWithin(const CGColor& a, const CGColor& b, double tolerance = 8.0 / 255)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

std::string hex(const CGColor& c)
{
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.red * 255)), int(std::lround(c.green * 255)),
                int(std::lround(c.blue * 255)));
  return text;
}

CGColor pixelAt(const FrameCapture& picture, const NSView& view, NSPoint point)
{
  const NSPoint inWindow = view.convertTo(NSRect{point, {0, 0}}, nullptr).origin;
  return picture.pixel(int(inWindow.x), int(picture.height() - inWindow.y));
}

// Whether any pixel of the view's bounds has the colour (text is a few pixels only).
bool anyPixel(const FrameCapture& picture, const NSView& view, const CGColor& color)
{
  const auto bounds = view.bounds();
  for (CGFloat y = 1; y < bounds.height(); y += 1)
    for (CGFloat x = 1; x < bounds.width(); x += 1)
      if (nearWithin(pixelAt(picture, view, {x, y}), color, 24.0 / 255))
        return true;
  return false;
}

class FlashcardsPictures : public testing::TestWithParam<int> {
protected:
  FlashcardsPictures() : dark(GetParam() == 1)
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
  }
  ~FlashcardsPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    return picturePath("flashcards-" + what + (dark ? "-dark.png" : "-light.png"));
  }

  bool dark;
};

} // namespace

TEST_P(FlashcardsPictures, TheDeckListWithAHoveredRowAndTheEntryRowOfANewDeck)
{
  FlashcardsReader reader;
  reader.openTab();
  // A second deck without cards, for "Add cards".
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  reader.typeName(*reader.row(0), "Rock pools");
  ApplicationRun::advance(2.0);
  reader.tab().backButton()->firePressed();
  ApplicationRun::advance(1.0);
  ASSERT_EQ(reader.titles(), (std::vector<std::string>{"Rock pools", "Tides"}));
  reader.window()->makeFirstResponder(nullptr);
  reader.row(1)->showHoverState();
  ApplicationRun::advance(0.5);
  reader.window()->layoutIfNeeded();
  const auto picture = FrameCapture::of(*reader.window());
  ASSERT_TRUE(picture.savePNG(file("decks").c_str()));

  // The list's own ground lies under the table, which paints the rows' white over it.
  EXPECT_TRUE(nearWithin(reader.decks().theView()->backgroundColor()->cgColor(), paletteTOCBackground()->cgColor()));
  EXPECT_FALSE(reader.row(0)->deckNameTextField()->isBordered()) << "a reused entry row shows its deck again";
  EXPECT_EQ(reader.row(0)->deckNameTextField()->stringValue(), "Rock pools");
  const auto inner = reader.row(0)->innerView();
  const auto border = pixelAt(picture, *inner, {0.5, inner->bounds().height() / 2});
  EXPECT_TRUE(nearWithin(border, paletteHexDADADA()->cgColor(), 24.0 / 255)) << "the row's border " << hex(border);
  EXPECT_TRUE(anyPixel(picture, *reader.row(0)->addCardsButton(), paletteBrandPrimary()->cgColor()))
      << "\"Add cards\" in the brand colour";
  EXPECT_FALSE(reader.row(1)->deleteButton()->isHidden());
  EXPECT_TRUE(reader.row(1)->deleteButton()->image() != nullptr) << "the hovered row's icons are lit";

  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  reader.typeName(*reader.row(0), "  ");
  reader.window()->layoutIfNeeded();
  ASSERT_TRUE(FrameCapture::of(*reader.window()).savePNG(file("new-deck").c_str()));
  EXPECT_FALSE(reader.row(0)->inlineError()->isHidden());
}

TEST_P(FlashcardsPictures, TheEmptyStateAndTheMessageOfASideLoadedBook)
{
  {
    FlashcardsReader reader("978-8");
    reader.openTab();
    reader.window()->layoutIfNeeded();
    ASSERT_TRUE(FrameCapture::of(*reader.window()).savePNG(file("empty").c_str()));
    EXPECT_TRUE(reader.tab().flashcardsNullVC()->headerTextField()->window());
  }
  SideLoadedTab side;
  ASSERT_TRUE(FrameCapture::of(*side.window).savePNG(file("unavailable").c_str()));
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, FlashcardsPictures, testing::Values(0, 1));

}  // namespace flashcards_picture_tests
