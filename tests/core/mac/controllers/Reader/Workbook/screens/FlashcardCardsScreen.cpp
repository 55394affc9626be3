// An open deck's cards on the display the program is given, light and dark: a text card,
// a figure card and an expanded side; a new card editing a figure front, its back
// focused; the study tip of an empty deck; and the figure picker with a chosen tile.
// Writes "flashcard-screen-<what>-<look>.png" into the captures folder, and
// "flashcard-screen-places-<look>.txt" with where the checked parts lie in those
// pictures (top-left origin, "name x y width height", measured in the window's content;
// "<what>-content" gives the content's size, to measure from the picture's bottom when a
// menu bar lies above it). Run by the picture test under a virtual display.
#include "ShoreLifeReader.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardToolTipCellView.h"
#include "core/mac/ui/images/BasicImageView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/ModalScripts.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/foundation/DispatchQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

std::string place(const std::string& name, const NSView& view)
{
  const NSRect inWindow = view.convertTo(view.bounds(), nullptr);
  const CGFloat height = view.window()->contentView()->bounds().height();
  return name + ' ' + std::to_string(int(inWindow.minX())) + ' ' + std::to_string(int(height - inWindow.maxY())) +
         ' ' + std::to_string(int(inWindow.width())) + ' ' + std::to_string(int(inWindow.height())) + '\n';
}

class FlashcardCardsScreen : public testing::TestWithParam<bool> {
protected:
  FlashcardCardsScreen() : dark(GetParam()) {}
  // The look, once the application runs (its start sets the system's).
  void applyLook() const
  {
    NSPlatformSettings::shared().setSystemAppearanceIsDark(dark);
    NSApp->setAppearance(NSAppearance::named(dark ? NSAppearance::Name::darkAqua : NSAppearance::Name::aqua));
    ApplicationRun::advance(0.5);
  }
  ~FlashcardCardsScreen() override
  {
    NSApp->setAppearance(NSAppearance::named(NSAppearance::Name::aqua));
    NSPlatformSettings::shared().setSystemAppearanceIsDark(false);
  }
  // Saves the window as it stands on the display, and the places of `parts` in it.
  void capture(NSWindow& window, const std::string& what,
               const std::vector<std::pair<std::string, std::shared_ptr<NSView>>>& parts)
  {
    std::filesystem::create_directories(folder);
    window.layoutIfNeeded();
    FrameCapture::onScreen(window); // the layers take their colours for the appearance as they draw
    const std::string look = dark ? "dark" : "light";
    const auto file = folder / ("flashcard-screen-" + what + "-" + look + ".png");
    EXPECT_TRUE(FrameCapture::onScreen(window).savePNG(file.c_str())) << what;
    std::ofstream places(folder / ("flashcard-screen-places-" + look + ".txt"), std::ios::app);
    places << place(what + "-content", *window.contentView());
    for (const auto& [name, view] : parts)
      places << place(what + "-" + name, *view);
  }

  const bool dark;
};

} // namespace

TEST_P(FlashcardCardsScreen, TextAndFigureCardsAndAnExpandedSide)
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
  ASSERT_FALSE(figureRow->viewOnlyImageView()->isHidden());
  ASSERT_NE(figureRow->viewOnlyImageView()->image(), FlashcardCardItemCellView::placeholderImage());
  ASSERT_EQ(longRow->moreButton()->attributedTitle().string(), "less");
  capture(*reader.window(), "cards", {{"text-card", reader.cards().cardRow(2)->innerView()}});
}

TEST_P(FlashcardCardsScreen, ANewCardEditingAFigureFront)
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
  ASSERT_FALSE(entry->frontTextImageView()->isHidden());
  capture(*reader.window(), "edit-figure", {{"save", entry->saveButton()}, {"back-box", entry->backEditBox()}});
}

TEST_P(FlashcardCardsScreen, TheStudyTipOfAnEmptyDeck)
{
  ShoreLifeReader reader;
  applyLook();
  reader.addEmptyDeck("Rock pools");
  reader.openDeck("Rock pools");
  const auto tip = std::dynamic_pointer_cast<FlashcardToolTipCellView>(reader.cards().table()->view(0, 1, true));
  ASSERT_TRUE(tip);
  reader.window()->makeFirstResponder(nullptr);
  capture(*reader.window(), "study-tip", {{"icon-ground", tip->imageBackgroundView()}});
}

TEST_P(FlashcardCardsScreen, ThePickerWithAChosenFigure)
{
  ShoreLifeReader reader;
  applyLook();
  reader.openDeck("Shore life");
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  const auto entry = reader.cards().cardRow(0);
  ASSERT_TRUE(entry);
  bool checked = false;
  ModalScripts::push([&](NSWindow& window) {
    DispatchQueue::main().asyncAfter(1.5, [&] {
      const auto& picker = *reader.panel->pickerVC();
      const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(
          picker.collectionView()->item(IndexPath(0, 0)));
      if (tile) {
        tile->figureButton()->pressed().send();
        checked = !tile->checkmarkImageView()->isHidden();
        capture(window, "picker", {{"tile", tile->view()}, {"check", tile->checkmarkImageView()}});
      }
      picker.cancelButton()->pressed().send();
    });
  });
  entry->frontTextInsertFigure()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, FlashcardCardsScreen, testing::Values(false, true));
