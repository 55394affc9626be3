// An open deck's card list in runs of the whole application over the demo service: the
// account's deck "Tidepool terms" of the field guide, its rows, adding, editing,
// deleting and saving cards, the study tip, and lists that arrive while a card is
// being written.
#include "FlashcardCardRowFixture.h"
#include "ShoreLifeReader.h"

#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/JQImageHandler.h"
#include "core/shared/viewmodels/FlashcardEditCardViewModel.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardFigurePickerViewController.h"
#include "core/mac/controllers/Reader/Flashcards/FlashcardToolTipCellView.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/TintedImageButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/app/NSWorkspace.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/text/NSTextAttachment.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"

namespace {

constexpr const char* fieldGuide = "9780000000019";

// The account's deck of the field guide, as the demo service seeds it: its four cards in
// their order (each card added goes first).
void seedTidepoolTerms()
{
  spawn(
      [](std::shared_ptr<Flashcards> service) -> Task<> {
        const auto deck = co_await service->addDeck("Tidepool terms", fieldGuide);
        co_await service->addCard(deck.uuid, {0, "Tube feet"}, {0, "The small water-filled feet of a sea star."});
        co_await service->addCard(deck.uuid, {0, "Splash zone"},
                                  {0, "The highest band of the shore, wetted only by spray."});
        co_await service->addCard(
            deck.uuid, {0, "Neap tide"},
            {0, "A tide with a small range, when the sun and moon pull at right angles."});
        co_await service->addCard(deck.uuid, {0, "Spring tide"},
                                  {0, "A tide with a large range, at new and full moon."});
      },
      userService(DependencyValues::current()).flashcards());
  ApplicationRun::advance(3.0);
}

// The field guide open on its flashcards tab with the account's deck at hand.
struct DeckReader : FlashcardsReader {
  DeckReader() : FlashcardsReader(fieldGuide, seedTidepoolTerms) {}

  std::shared_ptr<Flashcards> service() const { return userService(DependencyValues::current()).flashcards(); }
  std::shared_ptr<FlashcardDeckViewModel> deck(const std::string& title) const
  {
    for (const auto& each : panel->decks())
      if (each->deck.title == title)
        return each;
    return nullptr;
  }
  // Opens the deck as a person does, by its cards control, and waits for the list.
  void openDeck(const std::string& title = "Tidepool terms", double wait = 1.5)
  {
    openTab();
    const auto list = panel->decks();
    for (std::size_t index = 0; index < list.size(); ++index)
      if (list[index]->deck.title == title)
        row(long(index))->addCardsButton()->firePressed();
    ApplicationRun::advance(wait);
  }
  long rows() const { return cards().table()->numberOfRows(); }
  std::shared_ptr<FlashcardCardItemCellView> card(long index) const { return cards().cardRow(index); }
  std::vector<std::string> fronts() const
  {
    std::vector<std::string> list;
    for (const auto& each : cards().cards())
      list.push_back(each->frontContent().value);
    return list;
  }
  void type(TextViewWithPlaceholder& text, const std::string& characters) const
  {
    window()->makeFirstResponder(std::static_pointer_cast<NSView>(text.shared_from_this()));
    text.insertText(characters);
  }
  void pressReturn() const { TestEvents::pressKey(*window(), NSKeyCode::returnKey); }
  // Adds a card through the service, as another device would.
  void addCard(const std::string& deckUuid, const std::string& front, const std::string& back) const
  {
    spawn([](std::shared_ptr<Flashcards> flashcards, std::string deck, std::string front,
             std::string back) -> Task<> { co_await flashcards->addCard(deck, {0, front}, {0, back}); },
          service(), deckUuid, front, back);
    ApplicationRun::advance(0.5);
  }
};

} // namespace

TEST(FlashcardCardsRun, OpeningTheDeckListsItsFourCardsASecondLater)
{
  DeckReader reader;
  reader.openDeck("Tidepool terms", 0.5);
  EXPECT_EQ(reader.rows(), 0) << "nothing before the list has stood for a second";
  EXPECT_TRUE(reader.tab().studyButton()->isHidden());
  ApplicationRun::advance(1.0);
  ASSERT_EQ(reader.rows(), 4);
  EXPECT_EQ(reader.fronts(), (std::vector<std::string>{"Spring tide", "Neap tide", "Splash zone", "Tube feet"}));
  EXPECT_EQ(reader.card(0)->viewOnlyLabel()->stringValue(), "Spring tide");
  EXPECT_FALSE(reader.tab().studyButton()->isHidden()) << "a deck with cards can be studied";
  EXPECT_EQ(reader.tab().headerLabel()->stringValue(), "Tidepool terms");
  EXPECT_TRUE(reader.card(0)->leadingConfidenceGraphic()->isHidden()) << "never reviewed";
  const auto table = reader.cards().table();
  EXPECT_EQ(table->rect(0).height(), 165 + 2 * FlashcardCardItemCellView::rowMargin + table->intercellSpacing().height);

  // Under the pointer the icons light and the box grows by 5 points.
  const auto first = reader.card(0);
  first->innerView()->enteredTrackingArea().send();
  ApplicationRun::advance(0.1);
  EXPECT_TRUE(first->editButton()->image());
  EXPECT_EQ(table->rect(0).height(), 170 + 2 * FlashcardCardItemCellView::rowMargin + table->intercellSpacing().height);
  first->innerView()->leftTrackingArea().send();

  // A click flips the card: edge-on at a quarter second, then its back.
  first->innerView()->pressed().send();
  ApplicationRun::advance(0.3);
  EXPECT_EQ(first->viewOnlyLabel()->stringValue(), "A tide with a large range, at new and full moon.");
}

TEST(FlashcardCardsRun, AReviewedDeckShowsEachCardsMarkWithItsToolTip)
{
  DeckReader reader;
  reader.openDeck();
  const auto cards = reader.cards().cards();
  ASSERT_EQ(cards.size(), 4u);
  const auto mark = [&](const std::string& uuid, std::int32_t level) {
    reader.service()->addProficiency(uuid, level, std::make_shared<JQTaskCallbackForFlashcardProficiency>(nullptr));
    ApplicationRun::advance(0.5);
  };
  mark(cards[0]->uuid(), 0);
  mark(cards[1]->uuid(), 100);
  reader.panel->openedDeck()->reloadDeck();
  ApplicationRun::advance(2.0);
  ASSERT_TRUE(reader.panel->openedDeck()->_hasBeenReviewed.value());
  const struct {
    long row;
    const char* tip;
  } cases[] = {{0, "Card marked as: I Don't Know it"},
               {1, "Card marked as: I Know it"},
               {2, "Card not marked as I know or Don't know"}};
  for (const auto& each : cases) {
    const auto row = reader.card(each.row);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->leadingConfidenceGraphic()->isHidden()) << each.row;
    EXPECT_EQ(row->leadingConfidenceGraphic()->toolTip(), each.tip);
  }
  const auto row = reader.card(0);
  row->flipCard();
  ApplicationRun::advance(0.3);
  EXPECT_TRUE(row->leadingConfidenceGraphic()->isHidden());
  EXPECT_FALSE(row->trailingConfidenceGraphic()->isHidden()) << "trailing on the back";
}

TEST(FlashcardCardsRun, ALongSideOpensWithMoreAndClosesWithLess)
{
  DeckReader reader;
  reader.openTab();
  const auto deck = reader.deck("Tidepool terms");
  ASSERT_TRUE(deck);
  reader.addCard(deck->deck.uuid, "Intertidal zone",
                 "The band of shore between the highest and the lowest tides, covered and uncovered twice a day; its "
                 "animals and plants live by the rhythm of the water, and each level of the band holds its own kinds, "
                 "from barnacles high up to kelp and anemones near the lowest water mark where the waves break.");
  reader.openDeck();
  const auto row = reader.card(0);
  ASSERT_TRUE(row);
  row->flipCard();
  ApplicationRun::advance(0.3);
  ASSERT_FALSE(row->moreButton()->isHidden());
  EXPECT_EQ(row->moreButton()->attributedTitle().string(), "more");
  row->moreButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(row->moreButton()->attributedTitle().string(), "less");
  EXPECT_GT(row->innerViewHeightConstraint()->constant(), 165);
  row->moreButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(row->innerViewHeightConstraint()->constant(), 165);
}

TEST(FlashcardCardsRun, AddingACardPutsItFirstAndShowsStudy)
{
  DeckReader reader;
  reader.openDeck();
  AnnouncementLog::clear();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"New card added"}));
  ASSERT_EQ(reader.rows(), 5) << "the new-card row on top, no tip above cards";
  const auto entry = reader.card(0);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->card());
  EXPECT_TRUE(entry->inEditMode());
  reader.type(*entry->frontTextView(), "Holdfast");
  reader.pressReturn();
  EXPECT_EQ(reader.window()->firstResponder(), entry->backTextView());
  reader.type(*entry->backTextView(), "The root-like base of a kelp");
  reader.pressReturn();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(entry->inEditMode()) << "the service took the card";
  ApplicationRun::advance(2.5);
  ASSERT_EQ(reader.rows(), 5);
  EXPECT_EQ(reader.fronts().front(), "Holdfast");
  EXPECT_FALSE(reader.tab().studyButton()->isHidden());
  EXPECT_TRUE(contains(FlashcardsReader::events("flashcards_card_create"), "flashcards_card_create zpid=" +
                                                                                std::string(fieldGuide)));
}

// The add button pressed as the deck opens, before its list has come: the new card
// stays open on top of the cards once they show, and takes what is typed into it.
TEST(FlashcardCardsRun, ANewCardAskedForBeforeTheListCameStaysOpenAboveIt)
{
  DeckReader reader;
  reader.openDeck("Tidepool terms", 0.3);
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  ASSERT_TRUE(reader.card(0));
  EXPECT_TRUE(reader.card(0)->inEditMode());
  ApplicationRun::advance(1.5);
  ASSERT_EQ(reader.rows(), 5) << "the new-card row on top of the four cards";
  const auto entry = reader.card(0);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->card());
  EXPECT_TRUE(entry->inEditMode());
  EXPECT_EQ(reader.fronts(), (std::vector<std::string>{"Spring tide", "Neap tide", "Splash zone", "Tube feet"}));
  reader.type(*entry->frontTextView(), "Holdfast");
  reader.pressReturn();
  reader.type(*entry->backTextView(), "The root-like base of a kelp");
  reader.pressReturn();
  ApplicationRun::advance(3.0);
  EXPECT_FALSE(reader.card(0)->inEditMode()) << "saved, the card shows in the list";
  ASSERT_EQ(reader.rows(), 5);
  EXPECT_EQ(reader.fronts().front(), "Holdfast");

  // Opened again, the deck shows its cards alone.
  reader.tab().headerLabel()->pressed().send();
  ApplicationRun::advance(0.5);
  reader.openDeck();
  EXPECT_EQ(reader.rows(), 5);
  EXPECT_FALSE(reader.cards().addingNewCard());
}

// Text taken from the page is the new card's front: Save keeps it as it stands, with
// nothing typed and the back left blank.
TEST(FlashcardCardsRun, TextFromThePageSavesAsItStands)
{
  DeckReader reader;
  reader.openTab();
  reader.panels->flashcardsCoordinator->addTextToDeck(reader.deck("Tidepool terms"), "Wrack line");
  ApplicationRun::advance(2.5);
  const auto entry = reader.card(0);
  ASSERT_TRUE(entry);
  ASSERT_FALSE(entry->card());
  ASSERT_TRUE(entry->inEditMode());
  EXPECT_EQ(entry->frontTextView()->string(), "Wrack line");
  entry->saveButton()->firePressed();
  ApplicationRun::advance(3.5);
  EXPECT_FALSE(entry->inEditMode()) << "the service took the card";
  ASSERT_FALSE(reader.cards().cards().empty());
  const auto saved = reader.cards().cards().front();
  EXPECT_EQ(saved->frontContent(), (JQFlashcardContentRecord{0, "Wrack line"}));
  EXPECT_EQ(saved->backContent(), (JQFlashcardContentRecord{0, ""}));
  EXPECT_TRUE(reader.panel->pendingData()->handled);
}

TEST(FlashcardCardsRun, ARefusedSaveKeepsTheNewCardAndItsText)
{
  DeckReader reader;
  reader.openDeck();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  const auto entry = reader.card(0);
  ASSERT_TRUE(entry);
  reader.type(*entry->frontTextView(), "Ochre star");
  DemoService::failNextFlashcardCall("The service is down");
  ModalScripts::push([](NSWindow&) { NSModalSession::abortModal(); });
  entry->saveButton()->firePressed();
  ApplicationRun::advance(3.0);
  EXPECT_FALSE(DemoService::takeFlashcardFailure()) << "the failure was taken up by the save";
  const auto still = reader.card(0);
  ASSERT_TRUE(still);
  EXPECT_FALSE(still->card());
  EXPECT_TRUE(still->inEditMode());
  EXPECT_EQ(still->frontTextView()->string(), "Ochre star") << "nothing typed is lost";
  EXPECT_EQ(reader.rows(), 5);
  reader.panel->openedDeck()->reloadDeck();
  ApplicationRun::advance(2.0);
  EXPECT_EQ(reader.card(0)->frontTextView()->string(), "Ochre star") << "a reload waits for the edit";
}

TEST(FlashcardCardsRun, WritingTheNextCardWhileTheListReloadsLosesNothing)
{
  DeckReader reader;
  reader.openDeck();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  auto entry = reader.card(0);
  reader.type(*entry->frontTextView(), "Holdfast");
  entry->saveButton()->firePressed();
  ApplicationRun::advance(0.3);
  // The next card is begun before the list of the first save comes.
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  entry = reader.card(0);
  ASSERT_TRUE(entry);
  ASSERT_FALSE(entry->card());
  reader.type(*entry->frontTextView(), "Sea lettuce");
  ApplicationRun::advance(3.0);
  entry = reader.card(0);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->card()) << "the new-card row is still there";
  EXPECT_EQ(entry->frontTextView()->string(), "Sea lettuce");
  EXPECT_TRUE(reader.cards().holdsList());
  entry->saveButton()->firePressed();
  ApplicationRun::advance(3.5);
  EXPECT_EQ(reader.fronts().size(), 6u);
  EXPECT_EQ(reader.fronts()[0], "Sea lettuce");
  EXPECT_EQ(reader.fronts()[1], "Holdfast");
}

TEST(FlashcardCardsRun, EditingSwappingAndDeletingAStoredCard)
{
  DeckReader reader;
  reader.openDeck();
  auto row = reader.card(1);
  ASSERT_TRUE(row);
  row->showHover();
  row->editButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(row->inEditMode());
  EXPECT_EQ(reader.window()->firstResponder(), row->backTextView());
  ApplicationRun::advance(0.6);
  EXPECT_EQ(reader.window()->firstResponder(), row->frontTextView());
  row->swapButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(row->frontTextView()->string(), "A tide with a small range, when the sun and moon pull at right angles.");
  row->swapButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(row->frontTextView()->string(), "Neap tide");
  EXPECT_EQ(FlashcardsReader::events("flashcards_frontback_toggle").size(), 2u);
  row->cancelButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(row->inEditMode());
  EXPECT_EQ(reader.rows(), 4) << "Cancel of a stored card leaves the list as it is";

  row = reader.card(2);
  row->showHover();
  row->deleteButton()->firePressed();
  ApplicationRun::advance(3.0);
  EXPECT_EQ(reader.fronts(), (std::vector<std::string>{"Spring tide", "Neap tide", "Tube feet"}));
}

TEST(FlashcardCardsRun, AnEmptyDeckOffersANewCardWithTheStudyTip)
{
  DeckReader reader;
  reader.openTab();
  spawn([](std::shared_ptr<Flashcards> flashcards) -> Task<> { co_await flashcards->addDeck("Rock pools", fieldGuide); },
        reader.service());
  ApplicationRun::advance(0.5);
  reader.openDeck("Rock pools");
  ASSERT_EQ(reader.rows(), 2);
  EXPECT_TRUE(reader.cards().addingNewCard());
  EXPECT_TRUE(reader.tab().studyButton()->isHidden());
  const auto tip =
      std::dynamic_pointer_cast<FlashcardToolTipCellView>(reader.cards().table()->view(0, 1, true));
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->studyTipHeaderTextField()->stringValue(), "Study Tip");
  const auto instructions = tip->studyTipInstructionsButton()->attributedTitle();
  EXPECT_EQ(instructions.string().rfind("Save images, figures, and diagrams to your flashcards by selecting ", 0), 0u);
  EXPECT_NE(instructions.string().find(" in the textfield or hovering over any image in the book."), std::string::npos);
  bool icon = false;
  instructions.enumerateAttribute(NSAttributedString::Key::attachment, {0, instructions.length()},
                                  [&](const std::any& value, NSRange, bool&) {
                                    if (std::any_cast<std::shared_ptr<NSTextAttachment>>(&value))
                                      icon = true;
                                  });
  EXPECT_TRUE(icon) << "the figures icon stands inline";
  EXPECT_EQ(tip->studyTipInstructionsButton()->toolTip(), instructions.string());

  // Cancelling the only new card goes back to the deck list.
  reader.card(0)->cancelButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(reader.panel->openedDeck());
}

TEST(FlashcardCardsRun, AFigureChosenInThePickerIsSavedAsAFigureSide)
{
  DeckReader reader;
  reader.openDeck();
  ASSERT_FALSE(reader.panel->figures().empty()) << "the field guide has figures";
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.1);
  const auto entry = reader.card(0);
  ASSERT_TRUE(entry);
  ASSERT_FALSE(entry->frontTextInsertFigure()->isHidden());
  CGFloat height = 0;
  bool refusedWithoutAChoice = false;
  ModalScripts::push([&](NSWindow& window) {
    height = window.frame().height();
    // As a person would, once the tiles show their pictures.
    DispatchQueue::main().asyncAfter(1.5, [&] {
      const auto& picker = *reader.panel->pickerVC();
      picker.addButton()->pressed().send();
      refusedWithoutAChoice = !picker.errorLabel()->isHidden();
      const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(
          picker.collectionView()->item(IndexPath(0, 0)));
      if (tile)
        tile->figureButton()->pressed().send();
      picker.addButton()->pressed().send();
    });
  });
  entry->frontTextInsertFigure()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(reader.panel->currentPopup);
  EXPECT_EQ(reader.panel->currentPopup->title(), "Select a Figure");
  EXPECT_EQ(reader.panel->currentPopup->popupType(), PopupWindowStyle::modal);
  EXPECT_EQ(height, 450);
  EXPECT_TRUE(refusedWithoutAChoice) << "\"Please select a figure\" first";
  EXPECT_FALSE(entry->frontCardData().isText) << "the figure went to the front";
  ASSERT_TRUE(entry->frontCardData().figureViewModel);
  const auto figure = entry->frontCardData().figureViewModel;
  reader.type(*entry->backTextView(), "The first figure");
  entry->saveButton()->firePressed();
  ApplicationRun::advance(3.5);
  const auto saved = reader.cards().cards().front();
  EXPECT_EQ(saved->frontContent().kind, 1);
  EXPECT_EQ(saved->frontContent().value, figure->imagePath());
  EXPECT_EQ(saved->frontContent().metadata,
            (std::map<std::int32_t, std::string>{{0, figure->altText}, {1, figure->captionTitle},
                                                 {2, figure->captionBody}}));
  EXPECT_TRUE(contains(FlashcardsReader::events("flashcards_image_reader"),
                       "flashcards_image_reader zpid=" + std::string(fieldGuide)));

  // The stored figure shows the placeholder, then its picture.
  const auto row = reader.card(0);
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->viewOnlyImageView()->isHidden());
  EXPECT_TRUE(row->viewOnlyImageView()->image());
  EXPECT_NE(row->viewOnlyImageView()->image(), FlashcardCardItemCellView::placeholderImage());
}

TEST(FlashcardCardsRun, TheEditorOfASavedFigureCardLoadsItsFigureThroughTheReadersImageHandler)
{
  ShoreLifeReader reader;
  reader.openTab();
  ASSERT_FALSE(reader.panel->figures().empty());
  reader.addFigureCard();
  reader.openDeck("Shore life");
  const auto row = reader.cards().cardRow(0);
  ASSERT_TRUE(row && row->card());
  ASSERT_EQ(row->card()->frontContent().kind, 1);
  const auto uuid = row->card()->uuid();
  row->showHover();
  row->editButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(row->inEditMode());
  row->saveButton()->firePressed();
  ApplicationRun::advance(3.5);

  const auto deck = reader.panel->openedDeck();
  ASSERT_TRUE(deck);
  const auto& editors = deck->_editCards.value();
  const auto found =
      std::find_if(editors.begin(), editors.end(), [&](const auto& each) { return each->uuid == uuid; });
  ASSERT_NE(found, editors.end()) << "the panel made the card's editor to save it";
  const auto& editor = *found;
  EXPECT_TRUE(std::dynamic_pointer_cast<JQImageHandler>(editor->frontImageHandler));
  const auto picture = editor->frontImage.value();
  ASSERT_TRUE(picture) << "the figure of the book";
  EXPECT_NE(picture, NSImage::imageNamed("missing_image"));
  std::shared_ptr<NSImage> shown;
  for (long index = 0; index < reader.cards().table()->numberOfRows(); ++index)
    if (const auto each = reader.cards().cardRow(index); each && each->card() && each->card()->uuid() == uuid)
      shown = each->viewOnlyImageView()->image();
  ASSERT_TRUE(shown);
  EXPECT_EQ(picture->size(), shown->size()) << "the figure the card shows";
  EXPECT_EQ(editor->backImage.value(), nullptr) << "a text back";
  EXPECT_EQ(editor->backImageHandler, nullptr);
}

TEST(FlashcardCardsRun, AFigureFromThePageBecomesTheFrontOfANewCard)
{
  DeckReader reader;
  reader.openTab();
  ASSERT_FALSE(reader.panel->figures().empty());
  const auto figure = reader.panel->figures().front().figures.front();
  reader.panel->setPendingFigure(reader.deck("Tidepool terms"), figure->location, figure->imagePath(), "");
  reader.panels->showFlashcardsInWorkbook();
  ApplicationRun::advance(2.5);
  const auto entry = reader.card(0);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->card());
  EXPECT_FALSE(entry->frontCardData().isText);
  EXPECT_EQ(entry->frontCardData().tooltip, figure->altText) << "the figure's alt text, found by its path";
  EXPECT_NE(entry->frontTextImageView()->image(), FlashcardCardItemCellView::placeholderImage())
      << "the picture came";
  reader.type(*entry->backTextView(), "From the page");
  entry->saveButton()->firePressed();
  ApplicationRun::advance(3.5);
  EXPECT_TRUE(reader.panel->pendingData()->handled);
  const auto saved = reader.cards().cards().front();
  EXPECT_EQ(saved->frontContent(),
            (JQFlashcardContentRecord{1, figure->imagePath(), {{0, figure->altText}, {1, ""}, {2, ""}}}));
}

TEST(FlashcardCardsRun, ABookWithoutFiguresOffersNoFigureAndAPlainTip)
{
  FlashcardsReader reader("978-5", {}, "9780000000033");
  ASSERT_FALSE(reader.panel->currentBook()->containsFigures());
  spawn([](std::shared_ptr<Flashcards> flashcards) -> Task<> { co_await flashcards->addDeck("Words", "978-5"); },
        userService(DependencyValues::current()).flashcards());
  ApplicationRun::advance(0.5);
  reader.openTab();
  reader.row(0)->addCardsButton()->firePressed();
  ApplicationRun::advance(1.5);
  ASSERT_EQ(reader.cards().table()->numberOfRows(), 2);
  const auto tip =
      std::dynamic_pointer_cast<FlashcardToolTipCellView>(reader.cards().table()->view(0, 1, true));
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->studyTipInstructionsButton()->attributedTitle().string(),
            "Copy and paste text from the book right into a flashcard");
  const auto entry = reader.cards().cardRow(0);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->frontTextInsertFigure()->isHidden());
  EXPECT_TRUE(entry->backTextInsertFigure()->isHidden());
  tip->studyTipInstructionsButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(reader.panel->currentPopup) << "no picker for a book without figures";
}

namespace {

struct FullKeyboardAccess {
  FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }
  ~FullKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

struct ScreenReader {
  ScreenReader() { NSPlatformSettings::shared().setScreenReaderRunning(true); }
  ~ScreenReader() { NSPlatformSettings::shared().setScreenReaderRunning(false); }
};

// Where the keyboard focus is, in the card list's terms.
std::string cardPlace(const DeckReader& reader)
{
  auto view = std::dynamic_pointer_cast<NSView>(reader.window()->firstResponder());
  if (!view)
    return "window";
  for (auto each = view; each; each = each->superview())
    if (const auto row = std::dynamic_pointer_cast<FlashcardCardItemCellView>(each)) {
      const auto index = std::to_string(reader.cards().table()->row(row.get()));
      const std::pair<std::shared_ptr<NSView>, const char*> names[] = {
          {row->deleteButton(), "delete"}, {row->editButton(), "edit"},     {row->moreButton(), "more"},
          {row->innerView(), "box"},       {row->frontTextView(), "front"}, {row->swapButton(), "swap"},
          {row->backTextView(), "back"},   {row->cancelButton(), "cancel"}, {row->saveButton(), "save"}};
      for (const auto& [item, name] : names)
        if (view == item)
          return std::string(name) + " " + index;
      return "row " + index;
    }
  return "outside";
}

std::vector<std::string> tabWalk(const DeckReader& reader, int steps, NSEventModifierFlags modifiers = {})
{
  std::vector<std::string> places{cardPlace(reader)};
  for (int i = 0; i < steps; ++i) {
    TestEvents::pressKey(*reader.window(), NSKeyCode::tab, modifiers);
    ApplicationRun::advance(0.05);
    places.push_back(cardPlace(reader));
  }
  return places;
}

} // namespace

TEST(FlashcardCardsKeyboardRun, TabStepsThroughARowInViewAndEditModeAndLeavesTheList)
{
  FullKeyboardAccess access;
  DeckReader reader;
  reader.openDeck();
  // The workbook panel gives its close button the focus once, a few seconds after it opens.
  ApplicationRun::advance(4.0);
  reader.cards().table()->cellView(0, true);
  ApplicationRun::advance(0.1);
  using Places = std::vector<std::string>;
  EXPECT_TRUE(reader.card(0)->deleteButton()->image()) << "focus lights the icons";
  EXPECT_EQ(tabWalk(reader, 3), (Places{"delete 0", "edit 0", "box 0", "outside"}));

  reader.cards().table()->cellView(0, true);
  ApplicationRun::advance(0.1);
  EXPECT_EQ(tabWalk(reader, 1, NSEventModifierFlags::shift), (Places{"delete 0", "outside"}));

  const auto row = reader.card(0);
  row->showHover();
  row->editButton()->firePressed();
  ApplicationRun::advance(1.5);
  ASSERT_EQ(cardPlace(reader), "front 0");
  EXPECT_EQ(tabWalk(reader, 5), (Places{"front 0", "swap 0", "back 0", "cancel 0", "save 0", "outside"}));
}

TEST(FlashcardCardsKeyboardRun, WithTheScreenReaderOnHoverStartedByFocusOutlivesThePointer)
{
  DeckReader reader;
  // The application's start reads the platform's settings afresh: the screen reader is
  // turned on once it runs.
  ScreenReader voiceOver;
  ASSERT_TRUE(NSWorkspace::shared().isVoiceOverEnabled());
  reader.openDeck();
  const auto row = reader.card(0);
  reader.window()->makeFirstResponder(row->innerView());
  ApplicationRun::advance(0.1);
  ASSERT_TRUE(row->inTrackingArea());
  row->innerView()->enteredTrackingArea().send();
  row->innerView()->leftTrackingArea().send();
  EXPECT_TRUE(row->inTrackingArea()) << "the pointer passing over does not end a hover the focus began";
  EXPECT_TRUE(row->editButton()->image());
  reader.window()->makeFirstResponder(nullptr);
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(row->inTrackingArea()) << "leaving the box ends it";
}

namespace {

// A subview of a table that follows its width, as row views do: it records every width
// the table takes.
class WidthProbe : public NSView {
public:
  using NSView::NSView;
  void setFrame(NSRect frame) override
  {
    if (frame.width() != this->frame().width())
      widths.push_back(frame.width());
    NSView::setFrame(frame);
  }
  std::vector<CGFloat> widths;
};

std::shared_ptr<WidthProbe> probeWidthOf(NSTableView& table)
{
  auto probe = make<WidthProbe>(NSRect{0, 0, table.frame().width(), 1});
  probe->setAutoresizingMask({NSAutoresizingMaskOptions::width});
  table.addSubview(probe);
  return probe;
}

// Thirty decks, the first with twelve cards: both lists are taller than the tab.
void seedLongLists()
{
  spawn(
      [](std::shared_ptr<Flashcards> service) -> Task<> {
        for (int deck = 29; deck >= 0; --deck) {
          const auto made = co_await service->addDeck("Deck " + std::to_string(deck), fieldGuide);
          for (int card = 0; card < (deck == 0 ? 12 : 1); ++card)
            co_await service->addCard(made.uuid, {0, "Front " + std::to_string(card)},
                                      {0, "Back " + std::to_string(card)});
        }
      },
      userService(DependencyValues::current()).flashcards());
  ApplicationRun::advance(60.0); // each call takes the demo service's latency
}

} // namespace

// The owner sets only the height of a list it hears about: the clip view, narrower than
// the scroll view while the scroller shows, keeps the width, and the rows are not
// fitted to a passing width and back on every report.
TEST(FlashcardCardsRun, ListsTallerThanTheTabKeepTheirWidthWhenTheirHeightIsReported)
{
  FlashcardsReader reader(fieldGuide, seedLongLists);
  reader.openTab();
  auto check = [](BasicTableView& table, BasicScrollView& scroll, const std::string& list) {
    SCOPED_TRACE(list);
    ASSERT_LT(scroll.contentView()->bounds().width(), scroll.frame().width()) << "the scroller shows";
    EXPECT_EQ(table.frame().width(), scroll.contentView()->bounds().width());
    const auto probe = probeWidthOf(table);
    table.reportFittingHeight();
    ApplicationRun::advance(1.5);
    EXPECT_EQ(probe->widths, std::vector<CGFloat>{});
    EXPECT_EQ(table.frame().width(), scroll.contentView()->bounds().width());
    EXPECT_EQ(table.frame().height(), table.fittingSize().height);
    probe->removeFromSuperview();
  };
  ASSERT_GE(reader.decks().table()->numberOfRows(), 30);
  check(*reader.decks().table(), *reader.decks().scrollView(), "decks");

  for (const auto& deck : reader.panel->decks())
    if (deck->deck.title == "Deck 0")
      reader.panel->openDeckViewModel(deck, false);
  ApplicationRun::advance(1.5);
  ASSERT_GE(reader.cards().table()->numberOfRows(), 12);
  check(*reader.cards().table(), *reader.cards().scrollView(), "cards");
}

namespace {

// Types as a person does, a letter every 50 ms, through the window's key handling.
void typeKeys(NSWindow& window, const std::string& text)
{
  for (const char letter : text) {
    TestEvents::keyDown(window, 0, {}, false, std::string(1, letter));
    ApplicationRun::advance(0.05);
  }
}

// Waits in steps of 50 ms for the first row of the open deck to show its editor.
std::shared_ptr<FlashcardCardItemCellView> editorShown(const DeckReader& reader)
{
  for (int step = 0; step < 100; ++step) {
    ApplicationRun::advance(0.05);
    if (reader.rows() > 0)
      if (auto first = reader.card(0); first && first->inEditMode())
        return first;
  }
  return nullptr;
}

} // namespace

// A new deck opens straight into a new card: a person who starts typing as soon as the
// card's editor shows writes both sides, none of the letters lost to the page or the
// add button.
TEST(FlashcardCardsRun, ANewDecksCardTakesTheKeysAsSoonAsItShows)
{
  DeckReader reader;
  reader.openTab();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  const auto entry = reader.row(0);
  ASSERT_TRUE(entry);
  reader.typeName(*entry, "Rock pools");
  const auto editor = editorShown(reader);
  ASSERT_TRUE(editor);
  EXPECT_FALSE(editor->card()) << "the new-card row";
  const auto window = reader.window();
  typeKeys(*window, "Anemone");
  reader.pressReturn();
  typeKeys(*window, "A flower-like animal");
  EXPECT_EQ(editor->frontTextView()->string(), "Anemone");
  EXPECT_EQ(editor->backTextView()->string(), "A flower-like animal");
  reader.pressReturn();
  ApplicationRun::advance(3.0);
  EXPECT_EQ(reader.fronts(), std::vector<std::string>{"Anemone"});
}

// Text from the page stands on the front and the back takes the keys; the later focus
// requests (the editor's return to the front, the tab's add button, the workbook's close
// button) leave a person who is writing the back where the letters go.
TEST(FlashcardCardsRun, WritingTheBackOfACardFromThePageKeepsTheKeyboardThere)
{
  DeckReader reader;
  reader.openTab();
  reader.panels->flashcardsCoordinator->addTextToDeck(reader.deck("Tidepool terms"), "Ebb tide");
  const auto editor = editorShown(reader);
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->frontTextView()->string(), "Ebb tide");
  const auto window = reader.window();
  typeKeys(*window, "The falling tide, ");
  ApplicationRun::advance(2.0);
  typeKeys(*window, "as the water drains away");
  EXPECT_EQ(editor->frontTextView()->string(), "Ebb tide");
  EXPECT_EQ(editor->backTextView()->string(), "The falling tide, as the water drains away");
}
