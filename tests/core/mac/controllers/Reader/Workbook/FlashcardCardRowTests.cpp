// A card row alone: its heights in view and edit mode, its marks, the keyboard order of
// both modes, Return and Tab in its texts, validation, swapping, the side records it
// saves, and a save the service refuses.
#include "FlashcardCardRowFixture.h"

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "support/lexivane/FakeFigures.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/text/NSTextContainer.h"

namespace {

const std::string longText =
    "The splash zone lies above the high-water mark and is wetted only by the spray of breaking waves, so the "
    "animals living there must bear long hours of air, sun and rain between storms, and the few that manage it "
    "are hardy snails, lichens and small crustaceans that hide in cracks of the rock.";

std::vector<std::string> names(const FlashcardCardItemCellView& row)
{
  std::vector<std::string> list;
  for (const auto& view : row.itemsResponders().value_or(std::vector<std::shared_ptr<NSView>>{})) {
    if (view == row.deleteButton())
      list.push_back("delete");
    else if (view == row.editButton())
      list.push_back("edit");
    else if (view == row.moreButton())
      list.push_back("more");
    else if (view == row.innerView())
      list.push_back("box");
    else if (view == row.frontTextView())
      list.push_back("front text");
    else if (view == row.frontTextInsertFigure())
      list.push_back("front figure button");
    else if (view == row.frontImageDelete())
      list.push_back("front figure delete");
    else if (view == row.swapButton())
      list.push_back("swap");
    else if (view == row.backTextView())
      list.push_back("back text");
    else if (view == row.backTextInsertFigure())
      list.push_back("back figure button");
    else if (view == row.backImageDelete())
      list.push_back("back figure delete");
    else if (view == row.frontErrorLabel())
      list.push_back("front error");
    else if (view == row.cancelButton())
      list.push_back("cancel");
    else if (view == row.saveButton())
      list.push_back("save");
    else
      list.push_back("?");
  }
  return list;
}

using Names = std::vector<std::string>;

// The texts of a window's fields, joined.
std::string windowTexts(const std::shared_ptr<NSView>& view)
{
  std::string texts;
  if (const auto field = std::dynamic_pointer_cast<NSTextField>(view); field && !field->stringValue().empty())
    texts += field->stringValue() + "|";
  for (const auto& subview : view->subviews())
    texts += windowTexts(subview);
  return texts;
}

} // namespace

TEST(FlashcardCardRow, ViewModeHeightsCentreAShortTextAndClipALongOneAtFiveLinesWithMore)
{
  CardRow fixture;
  auto& row = *fixture.row;
  const CGFloat labelWidth = CardRow::width - 16 - 40;
  const auto font = NSFont::systemFont(17);

  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  const CGFloat one = CardRow::lines("Spring tide", font, labelWidth, 5);
  EXPECT_EQ(fixture.box(), 165);
  EXPECT_DOUBLE_EQ(row.viewOnlyHeightConstraint()->constant(), one);
  EXPECT_DOUBLE_EQ(row.viewOnlyTopConstraint()->constant(), (165 - one) / 2) << "centred";
  EXPECT_TRUE(row.moreButton()->isHidden());

  fixture.configure(cardModel(text(longText), text("back")));
  const CGFloat five = CardRow::lines(longText, font, labelWidth, 5);
  const CGFloat full = CardRow::lines(longText, font, labelWidth, 0);
  ASSERT_GT(full + 65, 165) << "the text must need more than the box";
  EXPECT_EQ(fixture.box(), 165);
  EXPECT_DOUBLE_EQ(row.viewOnlyHeightConstraint()->constant(), five);
  EXPECT_EQ(row.viewOnlyTopConstraint()->constant(), 35) << "never nearer the top than 35";
  EXPECT_FALSE(row.moreButton()->isHidden());
  EXPECT_EQ(row.moreButton()->attributedTitle().string(), "more");
  EXPECT_EQ(names(row), (Names{"delete", "edit", "more", "box"}));

  row.moreButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(row.frontShowingMore());
  EXPECT_DOUBLE_EQ(fixture.box(), full + 65) << "expanded: the whole text and room for the control";
  EXPECT_EQ(row.viewOnlyTopConstraint()->constant(), 35);
  EXPECT_EQ(row.moreButton()->attributedTitle().string(), "less");
  row.moreButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(fixture.box(), 165);
  EXPECT_EQ(row.moreButton()->attributedTitle().string(), "more");
}

TEST(FlashcardCardRow, EditModeHeightsAddTheInputsToTheFixedPart)
{
  CardRow fixture;
  auto& row = *fixture.row;
  const struct {
    JQFlashcardContentRecord front;
    JQFlashcardContentRecord back;
    CGFloat frontInput;
    CGFloat backInput;
  } cases[] = {
      {text("Neap tide"), text("Small range"), 30, 30},
      {figureSide("images/fig1.png"), text("Small range"), 116, 30},
      {text("Neap tide"), figureSide("images/fig1.png"), 30, 116},
  };
  for (const auto& each : cases) {
    fixture.configure(cardModel(each.front, each.back));
    row.enterEditMode();
    // Focus away from both inputs, so that each shows one line.
    fixture.window->makeFirstResponder(nullptr);
    row.refreshEditState();
    EXPECT_EQ(row.frontTextScrollViewHeightConstraint()->constant(), each.frontInput);
    EXPECT_EQ(row.backTextScrollViewHeightConstraint()->constant(), each.backInput);
    EXPECT_EQ(fixture.box(), each.frontInput + each.backInput + 125);
    EXPECT_TRUE(row.moreButton()->isHidden());
  }

  // A focused input grows with its text up to five lines.
  fixture.configure(cardModel(text("x"), text("y")));
  row.enterEditMode();
  fixture.clear(*row.frontTextView());
  fixture.type(*row.frontTextView(), longText);
  row.refreshEditState();
  const CGFloat five = CardRow::lines(longText, NSFont::systemFont(16), CardRow::width - 16 - 18 - 46 - 10, 5);
  EXPECT_DOUBLE_EQ(row.frontTextScrollViewHeightConstraint()->constant(), five);
  EXPECT_GT(five, 30);
  EXPECT_EQ(row.frontTextView()->textContainer()->maximumNumberOfLines(), 0) << "wraps while focused";
  fixture.window->makeFirstResponder(row.backTextView());
  ApplicationRun::advance(0.1);
  EXPECT_EQ(row.frontTextView()->textContainer()->maximumNumberOfLines(), 1) << "one line once left";
}

TEST(FlashcardCardRow, HoverAddsFivePointsAndLightsTheIconsOnce)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  EXPECT_FALSE(row.deleteButton()->image()) << "unlit until hovered";
  row.innerView()->enteredTrackingArea().send();
  EXPECT_EQ(fixture.box(), 170);
  EXPECT_TRUE(row.mouseOverByMouse());
  EXPECT_TRUE(row.deleteButton()->image());
  EXPECT_TRUE(row.editButton()->image());
  row.enteredTrackingArea().send();
  EXPECT_EQ(fixture.box(), 170) << "entering twice grows once";
  row.innerView()->leftTrackingArea().send();
  EXPECT_EQ(fixture.box(), 165);
  EXPECT_FALSE(row.deleteButton()->image());

  // Delete only while lit.
  row.deleteButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(fixture.panel->deleted.empty());
  row.showHover();
  row.deleteButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->deleted.size(), 1u);
  EXPECT_EQ(fixture.panel->deleted.front(), row.card());
}

TEST(FlashcardCardRow, MarksFollowTheLatestLevelAndMoveToTheTrailingEdgeOnTheBack)
{
  const struct {
    std::vector<std::int32_t> marks;
    const char* image;
    const char* tip;
  } cases[] = {
      {{0, 100}, "red bar", "Card marked as: I Don't Know it"},
      {{100}, "green bar", "Card marked as: I Know it"},
      {{}, "gray bar", "Card not marked as I know or Don't know"},
      {{-1}, "gray bar", "Card not marked as I know or Don't know"},
  };
  for (const auto& each : cases) {
    CardRow fixture;
    auto& row = *fixture.row;
    fixture.configure(cardModel(text("Spring tide"), text("A large range"), each.marks), true);
    EXPECT_FALSE(row.leadingConfidenceGraphic()->isHidden());
    EXPECT_TRUE(row.trailingConfidenceGraphic()->isHidden());
    EXPECT_EQ(row.leadingConfidenceGraphic()->image(), NSImage::imageNamed(each.image)) << each.image;
    ASSERT_TRUE(NSImage::imageNamed(each.image)) << each.image;
    EXPECT_EQ(row.leadingConfidenceGraphic()->toolTip(), each.tip);
    EXPECT_EQ(row.trailingConfidenceGraphic()->accessibilityLabel(), each.tip);
    row.flipCard();
    ApplicationRun::advance(0.3);
    EXPECT_TRUE(row.leadingConfidenceGraphic()->isHidden());
    EXPECT_FALSE(row.trailingConfidenceGraphic()->isHidden()) << "the back's mark stands at the trailing edge";
  }
  CardRow fixture;
  fixture.configure(cardModel(text("Spring tide"), text("A large range"), {100}), false);
  EXPECT_TRUE(fixture.row->leadingConfidenceGraphic()->isHidden());
  fixture.row->flipCard();
  ApplicationRun::advance(0.3);
  EXPECT_TRUE(fixture.row->trailingConfidenceGraphic()->isHidden()) << "no marks before a review";
}

TEST(FlashcardCardRow, AFlipTurnsTheCardEdgeOnAndShowsTheBackInLightType)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  EXPECT_EQ(row.viewOnlyLabel()->stringValue(), "Spring tide");
  EXPECT_EQ(row.viewOnlyLabel()->accessibilityLabel(), "Show back of card");
  row.innerView()->pressed().send();
  ApplicationRun::advance(0.25);
  const auto edgeOn = row.innerView()->layer()->presentation()->valueForKeyPath("transform.scale.x");
  ASSERT_TRUE(std::any_cast<CGFloat>(&edgeOn));
  EXPECT_NEAR(std::any_cast<CGFloat>(edgeOn), 0, 0.01) << "edge-on half way through the flip";
  EXPECT_EQ(row.viewOnlyLabel()->stringValue(), "A large range") << "the back, shown while edge-on";
  EXPECT_EQ(row.viewOnlyLabel()->toolTip(), "A large range");
  EXPECT_EQ(row.viewOnlyLabel()->font()->cssWeight(), NSFont::systemFont(17, NSFont::Weight::light)->cssWeight());
  EXPECT_LT(row.viewOnlyLabel()->font()->cssWeight(), NSFont::systemFont(17)->cssWeight());
  EXPECT_EQ(row.viewOnlyLabel()->accessibilityLabel(), "Show front of card");

  // Two quick flips end on the side of the last one without showing the other.
  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  row.flipCard();
  row.flipCard();
  ApplicationRun::advance(0.6);
  EXPECT_TRUE(row.frontShowing());
  EXPECT_EQ(row.viewOnlyLabel()->stringValue(), "Spring tide");
  // A row being edited does not flip.
  row.enterEditMode();
  row.flipCard();
  ApplicationRun::advance(0.3);
  EXPECT_TRUE(row.frontShowing());
  EXPECT_FALSE(row.innerView()->layer()->hasAnimations());
}

TEST(FlashcardCardRow, AStoredFigureShowsThePlaceholderWhenItsPictureCannotBeLoaded)
{
  CardRow fixture;
  auto& row = *fixture.row;
  // The card model has no book: a figure side's picture never comes.
  fixture.configure(cardModel(figureSide("images/missing.png", "Fig. 3 Limpets"), text("Limpets")));
  EXPECT_FALSE(row.frontCardData().isText);
  EXPECT_EQ(row.frontCardData().tooltip, "Fig. 3 Limpets");
  EXPECT_TRUE(row.viewOnlyLabel()->isHidden());
  EXPECT_FALSE(row.viewOnlyImageView()->isHidden());
  ApplicationRun::advance(0.5);
  EXPECT_EQ(row.frontCardData().image, FlashcardCardItemCellView::placeholderImage());
  EXPECT_EQ(fixture.box(), 165) << "a figure side keeps the box's height";

  // A side of a kind the row does not know is a figure side without a picture, saved as
  // it was.
  fixture.configure(cardModel({2, "opaque", {{1, "Other"}}}, text("back")));
  EXPECT_FALSE(row.frontCardData().isText);
  EXPECT_EQ(row.frontCardData().tooltip, "Other");
  row.enterEditMode();
  fixture.type(*row.backTextView(), "!");
  row.exitEditMode(true);
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->saves.size(), 1u);
  EXPECT_EQ(fixture.panel->saves.front().front, (JQFlashcardContentRecord{2, "opaque", {{1, "Other"}}}));
  EXPECT_EQ(fixture.panel->saves.front().back.value, "back!");
}

TEST(FlashcardCardRow, KeyboardOrderInViewAndEditMode)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  EXPECT_EQ(names(row), (Names{"delete", "edit", "box"}));

  row.enterEditMode();
  EXPECT_EQ(names(row), (Names{"front text", "swap", "back text", "cancel", "save"})) << "no figures in the book";

  fixture.configure(nullptr, false, true);
  EXPECT_EQ(names(row),
            (Names{"front text", "front figure button", "swap", "back text", "back figure button", "cancel", "save"}))
      << "empty sides offer a figure";


  fixture.configure(cardModel(figureSide("images/fig1.png"), text("Limpets")), false, true);
  row.enterEditMode();
  EXPECT_EQ(names(row), (Names{"front figure delete", "swap", "back text", "cancel", "save"}));
}

TEST(FlashcardCardRow, TypingTracksTheSideAndItsFigureButton)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(nullptr, false, true);
  EXPECT_TRUE(row.inEditMode()) << "the new-card row opens into editing";
  EXPECT_TRUE(row.frontTextInsertFigure()->isEnabled());
  EXPECT_TRUE(row.frontTextInsertFigure()->usingBaseImage());
  fixture.type(*row.frontTextView(), "a");
  EXPECT_TRUE(row.frontCardEditted());
  EXPECT_FALSE(row.backCardEditted());
  EXPECT_FALSE(row.frontTextInsertFigure()->isEnabled());
  EXPECT_FALSE(row.frontTextInsertFigure()->usingBaseImage());
  fixture.clear(*row.frontTextView());
  EXPECT_FALSE(row.frontCardData().text.has_value()) << "an emptied input holds no text, not an empty one";
  EXPECT_TRUE(row.frontTextInsertFigure()->isEnabled());
}

TEST(FlashcardCardRow, ReturnMovesToTheBackThenSavesAndABlankCardIsRefusedAloud)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(nullptr, false, false);
  ApplicationRun::advance(1.1);
  EXPECT_EQ(fixture.window->firstResponder(), row.frontTextView());

  AnnouncementLog::clear();
  fixture.window->makeFirstResponder(row.backTextView());
  TestEvents::pressKey(*fixture.window, NSKeyCode::returnKey);
  EXPECT_TRUE(row.inEditMode()) << "a blank card is not saved";
  EXPECT_FALSE(row.frontErrorLabel()->isHidden());
  EXPECT_EQ(row.frontErrorLabel()->stringValue(), "Text field can't be blank");
  EXPECT_TRUE(row.backErrorLabel()->isHidden());
  EXPECT_EQ(AnnouncementLog::announcements(),
            (std::vector<std::string>{"Front of card is invalid, Text field can't be blank"}));
  EXPECT_EQ(row.frontTextView()->accessibilityHelp(), "Front of card is invalid, Text field can't be blank");
  EXPECT_TRUE(fixture.panel->saves.empty());

  fixture.type(*row.frontTextView(), "Holdfast");
  EXPECT_TRUE(row.frontErrorLabel()->isHidden()) << "typing clears the message";
  TestEvents::pressKey(*fixture.window, NSKeyCode::returnKey);
  EXPECT_EQ(fixture.window->firstResponder(), row.backTextView()) << "Return in the front goes to the back";
  EXPECT_EQ(row.frontTextView()->string(), "Holdfast") << "no line break typed";
  fixture.type(*row.backTextView(), "The root of a kelp");
  TestEvents::pressKey(*fixture.window, NSKeyCode::returnKey);
  ASSERT_EQ(fixture.panel->saves.size(), 1u);
  EXPECT_FALSE(fixture.panel->saves.front().card);
  EXPECT_EQ(fixture.panel->saves.front().front, text("Holdfast"));
  EXPECT_EQ(fixture.panel->saves.front().back, text("The root of a kelp"));
  EXPECT_TRUE(row.inEditMode()) << "editing until the service took the card";
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(row.inEditMode());
  EXPECT_EQ(row.viewOnlyLabel()->stringValue(), "Holdfast");
}

TEST(FlashcardCardRow, TabInATextTypesNoTabAndCallsTheTablesTab)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(nullptr);
  fixture.window->makeFirstResponder(row.frontTextView());
  TestEvents::pressKey(*fixture.window, NSKeyCode::tab);
  ApplicationRun::advance(0.1);
  EXPECT_EQ(row.frontTextView()->string(), "");
  EXPECT_EQ(fixture.tabs, 1);
  fixture.window->makeFirstResponder(row.backTextView());
  TestEvents::pressKey(*fixture.window, NSKeyCode::tab, NSEventModifierFlags::shift);
  ApplicationRun::advance(0.1);
  EXPECT_EQ(fixture.backtabs, 1);
  EXPECT_EQ(row.backTextView()->string(), "");
}

TEST(FlashcardCardRow, ARefusedSaveKeepsTheRowEditingWithItsText)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.panel->saveAnswer = false;
  fixture.configure(nullptr);
  fixture.type(*row.frontTextView(), "Kelp");
  std::string shown;
  ModalScripts::push([&shown](NSWindow& window) {
    shown = windowTexts(window.contentView());
    NSModalSession::abortModal();
  });
  row.saveButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->saves.size(), 1u);
  EXPECT_TRUE(row.inEditMode());
  EXPECT_EQ(row.frontTextView()->string(), "Kelp");
  EXPECT_TRUE(row.hasUnsavedEdits());
  EXPECT_TRUE(row.saveButton()->isEnabled()) << "the row stays editable";
  EXPECT_NE(shown.find("The card could not be saved"), std::string::npos) << "the failure is shown: " << shown;

  // A refusal with a known cause names it.
  fixture.panel->saveFailure = "The disk is full.";
  ModalScripts::push([&shown](NSWindow& window) {
    shown = windowTexts(window.contentView());
    NSModalSession::abortModal();
  });
  row.saveButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_NE(shown.find("The disk is full. Your changes are still in the card."), std::string::npos) << shown;
  EXPECT_TRUE(row.inEditMode());

  fixture.panel->saveAnswer = true;
  row.saveButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(fixture.panel->saves.size(), 3u);
  EXPECT_FALSE(row.inEditMode());
}

TEST(FlashcardCardRow, SwappingTwiceRestoresBothSidesAndTheirEdits)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(figureSide("images/fig1.png"), text("Limpets")), false, true);
  row.enterEditMode();
  fixture.type(*row.backTextView(), " cling");
  row.swapButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(row.frontCardData().isText);
  EXPECT_EQ(row.frontTextView()->string(), "Limpets cling");
  EXPECT_FALSE(row.backCardData().isText);
  EXPECT_TRUE(row.frontCardEditted());
  EXPECT_FALSE(row.backCardEditted());
  EXPECT_TRUE(row.frontTextImageView()->isHidden());
  EXPECT_FALSE(row.backTextImageView()->isHidden());
  EXPECT_TRUE(row.backTextScrollView()->isHidden());
  row.swapButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(row.frontCardData().isText);
  EXPECT_EQ(row.backTextView()->string(), "Limpets cling");
  EXPECT_FALSE(row.frontCardEditted());
  EXPECT_TRUE(row.backCardEditted());

  // The unchanged stored figure is saved as it was stored.
  row.exitEditMode(true);
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->saves.size(), 1u);
  EXPECT_EQ(fixture.panel->saves.front().front, figureSide("images/fig1.png"));
  EXPECT_EQ(fixture.panel->saves.front().back, text("Limpets cling"));
}

TEST(FlashcardCardRow, RemovingAStoredFigureLeavesATextSide)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(figureSide("images/fig1.png"), text("Limpets")), false, true);
  row.enterEditMode();
  row.frontImageDelete()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(row.frontCardData().isText);
  EXPECT_FALSE(row.frontTextScrollView()->isHidden());
  EXPECT_FALSE(row.frontTextInsertFigure()->isHidden());
  fixture.type(*row.frontTextView(), "Shell");
  row.exitEditMode(true);
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->saves.size(), 1u);
  EXPECT_EQ(fixture.panel->saves.front().front, text("Shell")) << "the stored figure is not reused";
}

TEST(FlashcardCardRow, CancelOfAStoredCardEndsOnlyItsOwnEdit)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  row.enterEditMode();
  fixture.type(*row.frontTextView(), "!");
  row.cancelButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(row.inEditMode());
  EXPECT_EQ(fixture.panel->cancels, 0) << "no new card is cancelled by it";
  EXPECT_TRUE(fixture.panel->saves.empty());

  fixture.configure(nullptr);
  row.cancelButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(fixture.panel->cancels, 1);
}

TEST(FlashcardCardRow, EditingFocusesTheBackThenTheFrontASecondLater)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(cardModel(text("Spring tide"), text("A large range")));
  row.showHover();
  row.editButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(row.inEditMode());
  EXPECT_EQ(fixture.window->firstResponder(), row.backTextView());
  EXPECT_EQ(fixture.focusCalls, 2) << "the table is asked to focus the row twice";
  ApplicationRun::advance(0.6);
  EXPECT_EQ(fixture.window->firstResponder(), row.frontTextView());
  EXPECT_EQ(row.frontEditBox()->borderColor(), paletteHex53A3F9());
  EXPECT_EQ(row.frontEditBox()->borderWidth(), 2);
  EXPECT_EQ(row.backEditBox()->borderWidth(), 1);

}

TEST(FlashcardCardRow, AStoredFigureShowsThePlaceholderThenItsPicture)
{
  CardRow fixture;
  auto& row = *fixture.row;
  const auto book = std::make_shared<SlowPictureBook>();
  fixture.configure(cardModel(figureSide("images/fig1.png", "Fig. 1 Limpet"), text("Limpet"), {}, book));
  EXPECT_FALSE(row.viewOnlyImageView()->isHidden());
  EXPECT_FALSE(row.viewOnlyImageView()->image()) << "nothing until the picture comes";
  EXPECT_EQ(row.viewOnlyImageView()->toolTip(), "Fig. 1 Limpet");
  ApplicationRun::advance(1.2);
  ASSERT_TRUE(row.frontCardData().image);
  EXPECT_NE(row.frontCardData().image, FlashcardCardItemCellView::placeholderImage());
  EXPECT_EQ(row.viewOnlyImageView()->image(), row.frontCardData().image);
}

TEST(FlashcardCardRow, ARowReusedWhileItsPictureLoadsShowsOnlyItsNewCard)
{
  CardRow fixture;
  auto& row = *fixture.row;
  const auto book = std::make_shared<SlowPictureBook>();
  fixture.book = book;
  fixture.configure(cardModel(figureSide("images/fig1.png"), text("Limpet"), {}, book));
  ApplicationRun::advance(0.2);
  fixture.configure(cardModel(text("Plain"), text("Text")));
  ApplicationRun::advance(1.5);
  EXPECT_TRUE(row.frontCardData().isText);
  EXPECT_FALSE(row.frontCardData().image) << "the late picture of the earlier card is dropped";
  EXPECT_TRUE(row.viewOnlyImageView()->isHidden());
  EXPECT_EQ(row.viewOnlyLabel()->stringValue(), "Plain");

  // The same for a figure handed over from the page to a new card, then a card shown.
  fixture.configure(nullptr, false, true, std::nullopt, "images/fig2.png");
  ApplicationRun::advance(0.2);
  fixture.configure(cardModel(text("Plain"), text("Text")));
  ApplicationRun::advance(1.5);
  EXPECT_FALSE(row.inEditMode()) << "the late picture does not open the shown card for editing";
  EXPECT_TRUE(row.frontCardData().isText);
}

TEST(FlashcardCardRow, AFigureFromThePageShowsThePlaceholderThenItsPictureAndIsSavedWithItsPath)
{
  CardRow fixture;
  auto& row = *fixture.row;
  const auto book = std::make_shared<SlowPictureBook>();
  book->refused = {"images/refused.png"};
  fixture.book = book;
  const struct {
    const char* path;
    bool pictureComes;
  } cases[] = {{"images/fig2.png", true}, {"images/refused.png", false}};
  for (const auto& each : cases) {
    fixture.panel->saves.clear();
    fixture.configure(nullptr, false, true, std::nullopt, each.path);
    EXPECT_FALSE(row.frontCardData().isText);
    EXPECT_EQ(row.frontCardData().tooltip, "A limpet");
    EXPECT_EQ(row.frontTextImageView()->image(), FlashcardCardItemCellView::placeholderImage()) << "at once";
    EXPECT_TRUE(row.frontTextScrollView()->isHidden());
    EXPECT_FALSE(row.frontImageDelete()->isHidden());
    ApplicationRun::advance(1.2);
    EXPECT_EQ(row.frontTextImageView()->image() != FlashcardCardItemCellView::placeholderImage(),
              each.pictureComes)
        << each.path;
    row.exitEditMode(true);
    ApplicationRun::advance(0.5);
    ASSERT_EQ(fixture.panel->saves.size(), 1u) << each.path;
    EXPECT_EQ(fixture.panel->saves.front().front,
              (JQFlashcardContentRecord{1, each.path, {{0, "A limpet"}, {1, ""}, {2, ""}}}));
    EXPECT_EQ(fixture.panel->saves.front().back, text(""));
  }
}

TEST(FlashcardCardRow, AFigureChosenInThePickerGoesToTheSidePressedAndIsSavedFromTheFigure)
{
  CardRow fixture;
  auto& row = *fixture.row;
  fixture.configure(nullptr, false, true);
  auto collection = std::make_shared<FakeFigureCollection>(std::vector<FakeFigureCollection::Figure>{
      {"Fig. 2 Sea star", "A sea star on a rock", "A sea star", JQBookLocation("b", 1, "c", 0), "images/star.png"}});
  const auto figure = std::make_shared<FigureViewModel>(collection, collection->tokens().front());
  row.backTextInsertFigure()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->pickers.size(), 1u) << "the picker is asked for";
  EXPECT_FALSE(row.figureForFront());
  EXPECT_EQ(row.backEditBox()->borderColor(), paletteHex53A3F9());
  const auto picture = NSImage::imageNamed("swap");
  row.figurePicked(figure, picture, nullptr);
  EXPECT_FALSE(row.backCardData().isText);
  EXPECT_TRUE(row.backCardEditted());
  EXPECT_EQ(row.backTextImageView()->image(), picture) << "shown at once";
  EXPECT_EQ(row.backCardData().tooltip, "") << "no tool tip for a chosen figure";
  fixture.type(*row.frontTextView(), "Sea star");
  row.exitEditMode(true);
  ApplicationRun::advance(0.5);
  ASSERT_EQ(fixture.panel->saves.size(), 1u);
  EXPECT_EQ(fixture.panel->saves.front().back,
            (JQFlashcardContentRecord{1, "images/star.png", {{0, "A sea star"}, {1, "Fig. 2 Sea star"},
                                                            {2, "A sea star on a rock"}}}));
  EXPECT_EQ(fixture.panel->saves.front().front, text("Sea star"));
}
