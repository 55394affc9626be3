// The workbook's flashcards tab in runs of the whole application over the demo
// service: the book's decks, creating, renaming, deleting, studying and opening them,
// and text and figures handed over from the page.
#include "FlashcardsFixture.h"

#include "platform/appkit/controls/detail/FieldEditor.h"

#include <QLineEdit>

namespace {

// The texts of a window, joined, and its buttons.
void collect(const std::shared_ptr<NSView>& view, std::string& texts, std::vector<std::shared_ptr<NSButton>>& buttons)
{
  if (const auto field = std::dynamic_pointer_cast<NSTextField>(view); field && !field->stringValue().empty())
    texts += field->stringValue() + "|";
  if (const auto button = std::dynamic_pointer_cast<NSButton>(view))
    buttons.push_back(button);
  for (const auto& subview : view->subviews())
    collect(subview, texts, buttons);
}

} // namespace

TEST(FlashcardsRun, TheDemoBooksTabListsItsDeckUnderMyDecks)
{
  FlashcardsReader reader;
  auto& tab = reader.tab();
  EXPECT_EQ(tab.headerLabel()->stringValue(), "My Decks");
  EXPECT_TRUE(tab.backButton()->isHidden());
  EXPECT_TRUE(tab.studyButton()->isHidden());
  EXPECT_EQ(tab.headerButton()->toolTip(), "Add New Deck");
  reader.openTab();
  EXPECT_EQ(reader.titles(), (std::vector<std::string>{"Tides"}));
  const auto row = reader.row(0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->deckNameTextField()->stringValue(), "Tides");
  EXPECT_EQ(row->addCardsButton()->attributedTitle().string(), "2 cards");
  EXPECT_EQ(row->addCardsButton()->toolTip(), "Show cards");
  EXPECT_EQ(tab.lastSyncLabel()->stringValue().rfind("Last synced ", 0), 0u) << tab.lastSyncLabel()->stringValue();
  EXPECT_EQ(tab.contentView()->subviews().size(), 1u);
  EXPECT_EQ(tab.contentView()->subviews().front(), reader.panel->panelViewController()->view());
  EXPECT_TRUE(row->deleteButton()->image() == nullptr) << "icons unlit until hovered";
}

TEST(FlashcardsRun, ABookWithoutDecksShowsTheEmptyState)
{
  FlashcardsReader reader("978-8");
  reader.openTab();
  EXPECT_TRUE(reader.titles().empty());
  ASSERT_EQ(reader.tab().contentView()->subviews().size(), 1u);
  EXPECT_EQ(reader.tab().contentView()->subviews().front(), reader.tab().flashcardsNullVC()->view());
  EXPECT_EQ(reader.tab().flashcardsNullVC()->headerTextField()->stringValue(),
            "Create a new deck and add cards with key terms and images right from the book.");
}

// The new deck's name field is centred like the name it will show: while empty its
// caret stands in the middle, under the placeholder, and what is typed grows from there.
TEST(FlashcardsRun, TheNewDecksNameFieldEditsFromItsMiddle)
{
  FlashcardsReader reader("978-8");
  reader.openTab();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(1.5);
  const auto entry = reader.row(0);
  ASSERT_TRUE(entry);
  const auto editor = std::dynamic_pointer_cast<detail::FieldEditor>(entry->deckNameTextField()->currentEditor());
  ASSERT_TRUE(editor);
  QLineEdit& line = editor->lineEdit();
  // The line edit places its text and caret for its alignment as it paints.
  const auto caret = [&] {
    line.grab();
    return line.inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
  };
  const double middle = line.width() / 2.0;
  EXPECT_NEAR(caret(), middle, 3) << "the empty field's caret, in a line " << line.width() << " wide";
  for (const char* letter : {"W", "o"})
    TestEvents::keyDown(*reader.window(), 0, {}, false, letter);
  EXPECT_EQ(entry->deckNameTextField()->stringValue(), "Wo");
  EXPECT_GT(caret(), middle + 4) << "after two letters centred about the middle";
  EXPECT_LT(caret(), middle + 30);
}

TEST(FlashcardsRun, CreatingADeckOpensItForAFirstCard)
{
  FlashcardsReader reader("978-8");
  reader.openTab();
  AnnouncementLog::clear();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_EQ(AnnouncementLog::announcements(), (std::vector<std::string>{"New deck added"}));
  auto entry = reader.row(0);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->isEditing());
  EXPECT_EQ(entry->deckNameTextField()->customColorPlaceholderString(), "Type a deck name");
  EXPECT_FALSE(entry->saveButton()->isEnabled());
  EXPECT_TRUE(entry->inlineError()->isHidden()) << "no message before typing";

  reader.typeName(*entry, "   ");
  EXPECT_FALSE(entry->inlineError()->isHidden());
  EXPECT_EQ(entry->inlineError()->stringValue(), "Please enter a valid deck name.");
  EXPECT_TRUE(entry->isEditing()) << "a blank name is refused";

  reader.typeName(*entry, "Estuary words");
  ApplicationRun::advance(2.0);
  EXPECT_EQ(reader.titles(), (std::vector<std::string>{"Estuary words"}));
  const auto opened = reader.panel->openedDeck();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->deck.title, "Estuary words");
  EXPECT_EQ(reader.panel->panelViewController()->topPanel(), reader.panel->flashcardCardsViewController());
  EXPECT_EQ(reader.tab().headerLabel()->stringValue(), "Estuary words");
  EXPECT_FALSE(reader.tab().backButton()->isHidden());
  EXPECT_EQ(reader.tab().headerButton()->toolTip(), "Add New Card");
  const auto events = FlashcardsReader::events("flashcards_");
  EXPECT_TRUE(contains(events, "flashcards_deckcreate_reader zpid=978-8"));
  EXPECT_TRUE(contains(events, "flashcards_deck_create zpid=978-8"));
  EXPECT_TRUE(contains(events, "flashcards_deck zpid=978-8"));

  reader.tab().backButton()->firePressed();
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(reader.panel->openedDeck());
  EXPECT_EQ(reader.tab().headerLabel()->stringValue(), "My Decks");
  EXPECT_EQ(reader.panel->panelViewController()->topPanel(), reader.panel->flashcardDecksViewController());
}

// A new deck the service fails to add is told, and the book's other deck stays in the
// list unopened: the list that follows the failure has no new deck to open.
TEST(FlashcardsRun, ADeckTheServiceFailsToAddIsToldAndOpensNoOther)
{
  FlashcardsReader reader;
  reader.openTab();
  reader.tab().headerButton()->firePressed();
  ApplicationRun::advance(0.5);
  const auto entry = reader.row(0);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(entry->isEditing());
  std::string shown;
  ModalScripts::push([&shown](NSWindow& window) {
    std::vector<std::shared_ptr<NSButton>> buttons;
    collect(window.contentView(), shown, buttons);
    NSModalSession::abortModal();
  });
  DemoService::failNextFlashcardCall("The service is down");
  reader.typeName(*entry, "Lost words");
  ApplicationRun::advance(3.0);
  EXPECT_FALSE(DemoService::takeFlashcardFailure()) << "the add took the failure";
  EXPECT_NE(shown.find("The deck could not be added."), std::string::npos) << shown;
  EXPECT_NE(shown.find("The service is down"), std::string::npos) << shown;
  EXPECT_EQ(reader.titles(), (std::vector<std::string>{"Tides"}));
  EXPECT_FALSE(reader.panel->openedDeck()) << "Tides stays closed";
  EXPECT_EQ(reader.panel->panelViewController()->topPanel(), reader.panel->flashcardDecksViewController());
  EXPECT_EQ(reader.tab().headerLabel()->stringValue(), "My Decks");
}

// A person types the name straight after the add button, and goes on typing past the
// field's later request for the keyboard: every letter lands in the name.
TEST(FlashcardsRun, ANameTypedAtOnceAfterTheAddButtonKeepsEveryLetter)
{
  for (const std::string book : {"978-8", demoBook}) {
    SCOPED_TRACE(book);
    FlashcardsReader reader(book);
    reader.openTab();
    const auto window = reader.window();
    const auto type = [&](const std::string& text) {
      for (const char letter : text) {
        TestEvents::keyDown(*window, 0, {}, false, std::string(1, letter));
        ApplicationRun::advance(0.05);
      }
    };
    const auto add = reader.tab().headerButton();
    TestEvents::click(*add, {add->bounds().midX(), add->bounds().midY()}, 1);
    type("Salt ");
    ApplicationRun::advance(0.8); // across the field's second request, a second after the press
    type("marsh");
    const auto entry = reader.row(0);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEditing());
    EXPECT_EQ(entry->deckNameTextField()->stringValue(), "Salt marsh");
    const auto editor = entry->deckNameTextField()->currentEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedRange(), NSMakeRange(10, 0)) << "the caret after the last letter";
    TestEvents::pressKey(*window, NSKeyCode::returnKey);
    ApplicationRun::advance(2.0);
    const auto titles = reader.titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Salt marsh"), titles.end()) << ::testing::PrintToString(titles);
  }
}

// The person asks for another deck after a failed add and types its name slowly, before
// or after the list that follows the failure arrives: that list leaves the new entry row,
// and the letters typed into it, in place; the list's later return of the keyboard takes
// them from the name neither, nor gives them back with the letters selected; the name is
// saved with Return.
TEST(FlashcardsRun, ANewDeckAskedForJustAfterAFailedAddKeepsItsRowThroughTheReload)
{
  for (const double wait : {0.1, 0.5, 0.9, 1.2, 1.5}) {
    SCOPED_TRACE(wait);
    FlashcardsReader reader;
    reader.openTab();
    ApplicationRun::advance(5.0); // past the workbook's own requests for the keyboard
    const auto window = reader.window();
    const auto add = reader.tab().headerButton();
    TestEvents::click(*add, {add->bounds().midX(), add->bounds().midY()}, 1);
    ApplicationRun::advance(0.5);
    const auto failed = reader.row(0);
    ASSERT_TRUE(failed);
    ModalScripts::push([](NSWindow&) { NSModalSession::abortModal(); });
    DemoService::failNextFlashcardCall("The service is down");
    reader.typeName(*failed, "Lost words");
    ApplicationRun::advance(wait);
    TestEvents::click(*add, {add->bounds().midX(), add->bounds().midY()}, 1);
    const std::string name = "Rock pool words 3";
    for (const char letter : name) {
      TestEvents::keyDown(*window, 0, {}, false, std::string(1, letter));
      ApplicationRun::advance(0.15);
    }
    ASSERT_FALSE(DemoService::takeFlashcardFailure()) << "the add took the failure";
    EXPECT_TRUE(reader.decks().addingNewDeck()) << "the entry row stays";
    const auto entry = reader.row(0);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEditing());
    EXPECT_EQ(entry->deckNameTextField()->stringValue(), name);
    const auto editor = entry->deckNameTextField()->currentEditor();
    ASSERT_TRUE(editor) << "the name still has the keyboard";
    EXPECT_EQ(editor->selectedRange(), NSMakeRange(long(name.size()), 0)) << "the caret after the last letter";
    TestEvents::pressKey(*window, NSKeyCode::returnKey);
    ApplicationRun::advance(2.0);
    const auto titles = reader.titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), name), titles.end()) << ::testing::PrintToString(titles);
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "Lost words"), titles.end()) << "the failed name is no deck";
  }
}

// The workbook asks for the keyboard for its close button a few seconds after it opens,
// unless text is being written in it: a new deck's name being typed slowly then counts.
TEST(FlashcardsRun, ANameTypedSlowlyAsTheWorkbookOpensKeepsEveryLetter)
{
  FlashcardsReader reader;
  reader.openTab();
  const auto window = reader.window();
  const auto add = reader.tab().headerButton();
  TestEvents::click(*add, {add->bounds().midX(), add->bounds().midY()}, 1);
  const std::string name = "Rock pool words 1";
  for (const char letter : name) {
    TestEvents::keyDown(*window, 0, {}, false, std::string(1, letter));
    ApplicationRun::advance(0.25); // across the workbook's later requests
  }
  const auto entry = reader.row(0);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(entry->isEditing());
  EXPECT_EQ(entry->deckNameTextField()->stringValue(), name);
  EXPECT_EQ(window->firstResponder(), entry->deckNameTextField()) << "the name keeps the keyboard";
}

TEST(FlashcardsRun, RenamingRestoresOnEscapeAndSavesOnReturn)
{
  FlashcardsReader reader;
  reader.openTab();
  auto row = reader.row(0);
  ASSERT_TRUE(row);
  row->editButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(row->isEditing()) << "an unlit icon does nothing";
  row->showHoverState();
  EXPECT_TRUE(row->deleteButton()->image() != nullptr);
  row->editButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(row->isEditing());
  row->deckNameTextField()->setStringValue("Changed");
  TestEvents::pressKey(*reader.window(), NSKeyCode::escape);
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(row->isEditing());
  EXPECT_EQ(row->deckNameTextField()->stringValue(), "Tides");

  row = reader.row(0);
  row->showHoverState();
  row->editButton()->firePressed();
  ApplicationRun::advance(0.5);
  reader.typeName(*row, "Shore terms");
  ApplicationRun::advance(2.0);
  EXPECT_EQ(reader.titles(), (std::vector<std::string>{"Shore terms"}));
  EXPECT_FALSE(reader.panel->openedDeck()) << "a rename opens nothing";
}

TEST(FlashcardsRun, DeletingAsksFirst)
{
  FlashcardsReader reader;
  reader.openTab();
  const auto row = reader.row(0);
  row->showHoverState();
  std::string shown;
  ModalScripts::push([&shown](NSWindow& window) {
    std::vector<std::shared_ptr<NSButton>> buttons;
    collect(window.contentView(), shown, buttons);
    for (const auto& button : buttons)
      if (button->title() == "Cancel") {
        TestEvents::click(*button, {button->bounds().midX(), button->bounds().midY()}, 1);
        return;
      }
    NSModalSession::abortModal();
  });
  row->deleteButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_NE(shown.find("Are you sure you want to delete this deck?"), std::string::npos) << shown;
  EXPECT_NE(shown.find("If you select Delete, all of your flashcards in \"Tides\" will be permanently deleted."),
            std::string::npos)
      << shown;
  EXPECT_EQ(reader.titles().size(), 1u);
  ModalScripts::pressButton("Delete");
  reader.row(0)->showHoverState();
  reader.row(0)->deleteButton()->firePressed();
  ApplicationRun::advance(2.0);
  EXPECT_TRUE(reader.titles().empty());
  reader.panel->reloadDecks();
  ApplicationRun::advance(1.0);
  EXPECT_TRUE(reader.titles().empty()) << "gone from the service too";
  EXPECT_EQ(reader.tab().contentView()->subviews().front(), reader.tab().flashcardsNullVC()->view());
}

TEST(FlashcardsRun, StudyingOpensTheReviewAndOpeningShowsTheCards)
{
  FlashcardsReader reader;
  reader.openTab();
  auto row = reader.row(0);
  row->showHoverState();
  row->playButton()->firePressed();
  ApplicationRun::advance(0.5);
  EXPECT_TRUE(contains(FlashcardsReader::events("flashcards_study"), "flashcards_study zpid=978-1"));
  EXPECT_EQ(reader.panel->deckBeingReviewed(), reader.panel->decks().front());

  reader.row(0)->addCardsButton()->firePressed();
  ApplicationRun::advance(0.5);
  ASSERT_TRUE(reader.panel->openedDeck());
  EXPECT_FALSE(reader.panel->cardsEdited()) << "a deck with cards was only viewed";
  ASSERT_TRUE(reader.cards().deck());
  EXPECT_EQ(reader.cards().deck()->deck.title, "Tides");
  reader.tab().headerLabel()->pressed().send();
  ApplicationRun::advance(0.5);
  EXPECT_FALSE(reader.panel->openedDeck()) << "the title leaves the deck";
}

TEST(FlashcardsRun, TextFromThePageBecomesANewCardOfTheNewestDeck)
{
  FlashcardsReader reader;
  reader.panels->flashcardsCoordinator->addTextToDeck(nullptr, "Ebb tide");
  ApplicationRun::advance(1.0);
  EXPECT_EQ(reader.panels->trailingPanelType(), TrailingPanelType::workbook);
  ASSERT_TRUE(reader.panel->openedDeck());
  EXPECT_EQ(reader.panel->openedDeck()->deck.title, "Tides");
  EXPECT_TRUE(reader.panel->cardsEdited());
  ApplicationRun::advance(1.5);
  const auto entry = reader.cards().cardRow(0);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->card()) << "the new-card row";
  EXPECT_EQ(entry->frontTextView()->string(), "Ebb tide");

  // Content for a deck the list does not hold waits.
  JQFlashcardDeckRecord unlisted;
  unlisted.uuid = "unlisted";
  const auto gone = FlashcardDeckViewModel::make(nullptr, unlisted, {}, nullptr);
  reader.panels->flashcardsCoordinator->addTextToDeck(gone, "Flood tide");
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(reader.panel->openedDeck());
  ASSERT_TRUE(reader.panel->pendingData());
  EXPECT_FALSE(reader.panel->pendingData()->handled);
}

TEST(FlashcardsRun, ASideLoadedBookHasNoFlashcardsAndAsksTheServiceNothing)
{
  SideLoadedTab side;
  auto& tab = *side.panel->workbookFlashcardsVC();
  EXPECT_EQ(tab.singleStringVC()->theStringTextField()->stringValue(), "Flashcards are unavailable for this book.");
  ASSERT_EQ(tab.contentView()->subviews().size(), 1u);
  EXPECT_EQ(tab.contentView()->subviews().front(), tab.singleStringVC()->view());
  EXPECT_TRUE(tab.headerButton()->isHidden());
  EXPECT_TRUE(tab.lastSyncLabel()->isHidden());
  EXPECT_TRUE(tab.studyButton()->isHidden());
  EXPECT_EQ(tab.headerLabel()->stringValue(), "My Decks");
  EXPECT_TRUE(side.panel->decks().empty());
}

namespace {

struct DeckKeyboardAccess {
  DeckKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true); }
  ~DeckKeyboardAccess() { NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false); }
};

// Where the keyboard focus is, in the deck list's terms.
std::string place(const FlashcardsReader& reader)
{
  auto view = std::dynamic_pointer_cast<NSView>(reader.window()->firstResponder());
  if (!view)
    return "window";
  for (auto each = view; each; each = each->superview())
    if (const auto row = std::dynamic_pointer_cast<FlashcardDeckItemCellView>(each)) {
      const auto index = std::to_string(reader.decks().table()->row(row.get()));
      if (view == row->deleteButton())
        return "delete " + index;
      if (view == row->editButton())
        return "rename " + index;
      if (view == row->playButton())
        return "study " + index;
      if (view == row->addCardsButton())
        return "cards " + index;
      return "row " + index;
    }
  return "outside";
}

} // namespace

TEST(FlashcardsKeyboardRun, TabStepsThroughARowsIconsAndLeavesTheListBothWays)
{
  DeckKeyboardAccess access;
  FlashcardsReader reader;
  reader.openTab();
  reader.decks().table()->cellView(0, true);
  ApplicationRun::advance(0.1);
  ASSERT_EQ(place(reader), "delete 0");
  const auto row = reader.row(0);
  EXPECT_TRUE(row->deleteButton()->image() != nullptr) << "focus lights the icons";
  EXPECT_TRUE(row->playButton()->image() != nullptr);
  EXPECT_FALSE(row->playButton()->isHidden());
  TestEvents::pressKey(*reader.window(), NSKeyCode::tab);
  EXPECT_EQ(place(reader), "rename 0");

  reader.decks().table()->cellView(0, true);
  ApplicationRun::advance(0.1);
  TestEvents::pressKey(*reader.window(), NSKeyCode::tab, NSEventModifierFlags::shift);
  EXPECT_EQ(place(reader), "outside") << "Shift-Tab on the first item leaves the list";
}

TEST(FlashcardsKeyboardRun, TabWalksPastTheRenameIconThroughTheRowAndOutOfTheListBothWays)
{
  DeckKeyboardAccess access;
  FlashcardsReader reader;
  reader.openTab();
  reader.decks().table()->cellView(0, true);
  ApplicationRun::advance(0.1);
  std::vector<std::string> forward{place(reader)};
  for (int step = 0; step < 4; ++step) {
    TestEvents::pressKey(*reader.window(), NSKeyCode::tab);
    forward.push_back(place(reader));
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"delete 0", "rename 0", "study 0", "cards 0", "outside"}));

  // Back from the row's last item, past the rename icon again and out before the row.
  reader.decks().table()->cellView(0, true);
  ApplicationRun::advance(0.1);
  for (int step = 0; step < 3; ++step)
    TestEvents::pressKey(*reader.window(), NSKeyCode::tab);
  std::vector<std::string> backward{place(reader)};
  for (int step = 0; step < 4; ++step) {
    TestEvents::pressKey(*reader.window(), NSKeyCode::tab, NSEventModifierFlags::shift);
    backward.push_back(place(reader));
  }
  EXPECT_EQ(backward, (std::vector<std::string>{"cards 0", "study 0", "rename 0", "delete 0", "outside"}));
}

TEST(FlashcardsKeyboardRun, ReturnAndSpaceOpenTheRow)
{
  for (const auto key : {NSKeyCode::returnKey, NSKeyCode::space}) {
    DeckKeyboardAccess access;
    FlashcardsReader reader;
    reader.openTab();
    reader.decks().table()->cellView(0, true);
    ApplicationRun::advance(0.1);
    reader.window()->makeFirstResponder(reader.row(0)->addCardsButton());
    ASSERT_EQ(place(reader), "cards 0");
    TestEvents::pressKey(*reader.window(), key);
    ApplicationRun::advance(0.5);
    EXPECT_TRUE(reader.panel->openedDeck()) << key;
    reader.panel->showDeckList();
    ApplicationRun::advance(0.5);
    ASSERT_FALSE(reader.panel->openedDeck());
    reader.decks().table()->pressSelectedRow();
    ApplicationRun::advance(0.5);
    EXPECT_TRUE(reader.panel->openedDeck()) << "the table presses its selected row";
  }
}

TEST(FlashcardsRun, DelayedStepsTolerateAReaderClosedMeanwhile)
{
  FlashcardsReader reader;
  reader.openTab();
  reader.row(0)->addCardsButton()->firePressed();
  ApplicationRun::advance(0.4);
  reader.panel->saveDeckName(nullptr, "Late deck");
  reader.panel->editCard(nullptr, {0, "front"}, {0, "back"});
  ApplicationRun::manager()->close(library::reader(demoBook)->bookViewModel);
  ApplicationRun::advance(5.0);
  SUCCEED();
}

TEST(FlashcardsRun, SavedPageContentIsHandledOnlyOnceTheServiceTookTheCard)
{
  FlashcardsReader reader;
  const auto editor = [&](const std::string& front) {
    return reader.panel->editCard(nullptr, {0, front}, {0, "back"});
  };
  auto noDeck = editor("nowhere");
  ApplicationRun::advance(0.1);
  EXPECT_FALSE(noDeck.result()) << "no deck is open";

  reader.panels->flashcardsCoordinator->addTextToDeck(nullptr, "Ebb tide");
  ApplicationRun::advance(1.0);
  ASSERT_TRUE(reader.panel->openedDeck());
  DemoService::failNextFlashcardCall("offline");
  auto failed = editor("Ebb tide");
  ApplicationRun::advance(1.0);
  EXPECT_FALSE(failed.result());
  EXPECT_FALSE(reader.panel->pendingData()->handled) << "the text still waits";
  auto saved = editor("Ebb tide");
  ApplicationRun::advance(2.0);
  EXPECT_TRUE(saved.result());
  EXPECT_TRUE(reader.panel->pendingData()->handled);
  const auto cards = reader.panel->openedDeck()->_cards.value();
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->front()->frontContent().value, "Ebb tide") << "the new card comes first after the reload";
}

