// An open deck's cards as a reader sees them, light and dark: a text card, a figure
// card and an expanded side; a new card editing a figure front; the study tip of an
// empty deck; and the figure picker with a chosen tile. The pictures are kept under the
// build folder.
#include "FlashcardCardRowFixture.h"
#include "ShoreLifeReader.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardToolTipCellView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/text/NSAttributedString.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace flashcard_cards_picture_tests {

namespace {

std::string picturePath(const std::string& file)
{
  std::filesystem::create_directories(LEXISHELF_TEST_OUTPUT_DIR);
  return std::string(LEXISHELF_TEST_OUTPUT_DIR) + "/" + file;
}

bool near(const CGColor& a, const CGColor& b, double tolerance = 8.0 / 255)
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

bool anyPixel(const FrameCapture& picture, const NSView& view, const CGColor& color)
{
  const auto bounds = view.bounds();
  for (CGFloat y = 1; y < bounds.height(); y += 1)
    for (CGFloat x = 1; x < bounds.width(); x += 1)
      if (near(pixelAt(picture, view, {x, y}), color, 24.0 / 255))
        return true;
  return false;
}

class FlashcardCardsPictures : public testing::TestWithParam<int> {
protected:
  FlashcardCardsPictures() : dark(GetParam() == 1) {}
  // The look, once the application runs: its start sets the system's.
  void applyLook() const
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    ApplicationRun::advance(0.5);
  }
  // The ground of a card's box in this look.
  CGColor cardGround() const { return dark ? CGColor{0, 0, 0, 1} : CGColor{1, 1, 1, 1}; }
  ~FlashcardCardsPictures() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  std::string file(const std::string& what) const
  {
    return picturePath("flashcard-cards-" + what + (dark ? "-dark.png" : "-light.png"));
  }

  bool dark;
};

} // namespace

TEST_P(FlashcardCardsPictures, TextAndFigureCardsAndAnExpandedSide)
{
  ShoreLifeReader reader;
  applyLook();
  reader.openTab();
  ASSERT_FALSE(reader.panel->figures().empty());
  reader.addFigureCard();
  reader.openDeck("Shore life");
  ASSERT_EQ(reader.cards().table()->numberOfRows(), 3);
  const auto figureRow = reader.cards().cardRow(0);
  const auto longRow = reader.cards().cardRow(1);
  reader.expandTheSecondCardsBack();
  reader.window()->layoutIfNeeded();
  FrameCapture::of(*reader.window()); // the layers take their colours for the look as they draw
  const auto picture = FrameCapture::of(*reader.window());
  ASSERT_TRUE(picture.savePNG(file("cards").c_str()));

  EXPECT_FALSE(figureRow->viewOnlyImageView()->isHidden());
  EXPECT_NE(figureRow->viewOnlyImageView()->image(), FlashcardCardItemCellView::placeholderImage());
  EXPECT_EQ(longRow->moreButton()->attributedTitle().string(), "less");
  // The third card runs under the list's bottom edge: its border and ground are read near its top.
  const auto inner = reader.cards().cardRow(2)->innerView();
  const CGFloat nearTop = inner->isFlipped() ? 16 : inner->bounds().height() - 16;
  const auto border = pixelAt(picture, *inner, {0.5, nearTop});
  EXPECT_TRUE(near(border, paletteHexDADADA()->cgColor(), 24.0 / 255)) << "the card's border " << hex(border);
  const auto ground = pixelAt(picture, *inner, {4, nearTop});
  EXPECT_TRUE(near(ground, cardGround())) << "the card's ground in this look " << hex(ground);
}

TEST_P(FlashcardCardsPictures, ANewCardEditingAFigureFront)
{
  ShoreLifeReader reader;
  applyLook();
  reader.openTab();
  reader.startACardFromTheFirstFigure();
  const auto entry = reader.cards().cardRow(0);
  ASSERT_TRUE(entry);
  ASSERT_FALSE(entry->card());
  reader.window()->makeFirstResponder(entry->backTextView());
  ApplicationRun::advance(0.1);
  reader.window()->layoutIfNeeded();
  FrameCapture::of(*reader.window()); // the layers take their colours for the look as they draw
  const auto picture = FrameCapture::of(*reader.window());
  ASSERT_TRUE(picture.savePNG(file("edit-figure").c_str()));

  EXPECT_FALSE(entry->frontTextImageView()->isHidden());
  EXPECT_TRUE(anyPixel(picture, *entry->saveButton(), paletteBrandPrimary()->cgColor())) << "Save in the brand colour";
  const auto box = entry->backEditBox();
  const auto edge = pixelAt(picture, *box, {0.5, box->bounds().height() / 2});
  EXPECT_TRUE(near(edge, paletteHex53A3F9()->cgColor(), 24.0 / 255)) << "the focused box " << hex(edge);
}

TEST_P(FlashcardCardsPictures, TheStudyTipOfAnEmptyDeck)
{
  ShoreLifeReader reader;
  applyLook();
  reader.addEmptyDeck("Rock pools");
  reader.openDeck("Rock pools");
  const auto tip =
      std::dynamic_pointer_cast<FlashcardToolTipCellView>(reader.cards().table()->view(0, 1, true));
  ASSERT_TRUE(tip);
  reader.window()->makeFirstResponder(nullptr);
  reader.window()->layoutIfNeeded();
  FrameCapture::of(*reader.window()); // the layers take their colours for the look as they draw
  const auto picture = FrameCapture::of(*reader.window());
  ASSERT_TRUE(picture.savePNG(file("study-tip").c_str()));
  const auto button = tip->studyTipInstructionsButton();
  const auto title = button->attributedTitle();
  const CGFloat width = button->frame().width();
  ASSERT_GE(numberOfLines(title, width), 2) << "the tip wraps at " << width;
  EXPECT_GE(button->frame().height(), height(title, width, 0)) << "room for every line of the tip";
  // Every line is drawn: count the bands of rows that carry ink.
  const auto paper = pixelAt(picture, *button, {1, 1});
  int lines = 0;
  bool inLine = false;
  for (CGFloat y = 0.5; y < button->bounds().height(); y += 1) {
    bool ink = false;
    for (CGFloat x = 0.5; x < width && !ink; x += 1)
      ink = !near(pixelAt(picture, *button, {x, y}), paper, 0.3);
    lines += ink && !inLine;
    inLine = ink;
  }
  EXPECT_GE(lines, numberOfLines(title, width)) << "lines of the tip drawn";
  const auto ground = tip->imageBackgroundView();
  const auto colour = pixelAt(picture, *ground, {2, 2});
  EXPECT_TRUE(near(colour, paletteHexEAF7FC()->cgColor(), 24.0 / 255)) << "the icon's ground " << hex(colour);
}

TEST_P(FlashcardCardsPictures, ThePickerWithAChosenFigure)
{
  ShoreLifeReader reader;
  applyLook();
  reader.openDeck("Shore life");
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  const auto entry = reader.cards().cardRow(0);
  ASSERT_TRUE(entry);
  bool checked = false;
  bool saved = false;
  const auto path = file("picker");
  ModalScripts::push([&](NSWindow& window) {
    DispatchQueue::main().asyncAfter(1.5, [&] {
      const auto& picker = *reader.panel->pickerVC();
      const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(
          picker.collectionView()->item(IndexPath(0, 0)));
      if (tile)
        tile->figureButton()->pressed().send();
      checked = tile && !tile->checkmarkImageView()->isHidden();
      window.layoutIfNeeded();
      saved = FrameCapture::of(window).savePNG(path.c_str());
      picker.cancelButton()->pressed().send();
    });
  });
  entry->frontTextInsertFigure()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(saved);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, FlashcardCardsPictures, testing::Values(0, 1));

}  // namespace flashcard_cards_picture_tests
