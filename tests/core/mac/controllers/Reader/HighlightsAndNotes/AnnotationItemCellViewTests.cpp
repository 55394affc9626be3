// The highlight row of the Highlights & Notes outline: what it shows, how it measures,
// and its note editor with the mouse and the keyboard.
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationItemCellView.h"
#include "core/mac/controllers/Reader/Book/PanelViewController2.h"
#include "core/mac/controllers/Reader/Book/ReaderPanelScenes.h"
#include "core/mac/controllers/Reader/HighlightsAndNotes/AnnotationMenuCoordinator.h"
#include "core/mac/ui/UIKitScenes.h"
#include "core/mac/ui/controllers/NoScrollStackViewController.h"
#include "core/mac/ui/controllers/SingleButtonViewController.h"
#include "core/mac/ui/images/NSImageHelpers.h"
#include "core/mac/ui/buttons/ButtonWithImageSpace.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/shared/dependencies/mocks/MockBook.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/HighlightItem.h"
#include "platform/appkit/controls/NSImageView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlighter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void settleItem() { VirtualScheduler::current().runUntilIdle(); }

class ItemHighlighter : public JQHighlighter {
public:
  explicit ItemHighlighter(std::string label)
      : JQHighlighter(Fields{"guid-" + label, label, {}, false, false, false}, {})
  {
  }
};

struct ItemMark {
  std::string text = "the tide comes in";
  std::optional<std::string> note = std::nullopt;
  bool shared = false;
  std::string publishedBy = "";
  std::string hex = "#f4ed75";
  std::string highlighter = "Yellow";
};

std::shared_ptr<HighlightItem> itemFor(const ItemMark& mark)
{
  JQHighlightCollection::Record record;
  record.id = 7;
  record.start = JQBookLocation("978-1", 0, "c1", 10);
  record.text = mark.text;
  record.note = mark.note;
  if (!mark.highlighter.empty())
    record.highlighter = std::make_shared<ItemHighlighter>(mark.highlighter);
  record.hexColor = mark.hex;
  record.subscribed = mark.shared;
  record.publishedBy = mark.publishedBy;
  auto collection = std::make_shared<JQHighlightCollection>("978-1", std::vector{record}, std::weak_ptr<AnnotationStore>());
  return std::make_shared<HighlightItem>(JQHighlightToken(7), nullptr, collection);
}

using ItemCalls = std::vector<std::string>;

struct HighlightRow : ::testing::Test {
  HighlightRow()
  {
    registerUIKitScenes();
    registerReaderPanelScenes();
    window = make<NSWindow>(NSRect{{100, 100}, {340, 300}});
    cell = AnnotationItemCellView::makeWithViews();
    cell->setFrame({0, 0, 308, 200});
    window->contentView()->addSubview(cell);
    window->makeKeyAndOrderFront({});
  }
  ~HighlightRow() override
  {
    NSPlatformSettings::shared().setScreenReaderRunning(false);
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(false);
  }

  void configure(const ItemMark& mark, bool current = false, std::shared_ptr<BookViewModel> book = nullptr)
  {
    item = itemFor(mark);
    const std::string note = mark.note.value_or("");
    AnnotationItemCellView::Callbacks callbacks;
    auto noteCall = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
    callbacks.saveMethod = [this](const std::string& text, const std::shared_ptr<HighlightItem>& saved) {
      calls.push_back("save '" + text + "' " + std::to_string(saved->id));
      return keepsNotes;
    };
    callbacks.cancelEditMethod = noteCall("cancel");
    callbacks.deleteMethod = [this](const std::shared_ptr<HighlightItem>&) { calls.push_back("delete"); };
    callbacks.focusMethod = [this](const std::shared_ptr<HighlightItem>&) { ++focusCalls; };
    callbacks.actionMethod = noteCall("action");
    callbacks.tabMethod = noteCall("tab");
    callbacks.backtabMethod = noteCall("backtab");
    callbacks.upMethod = noteCall("up");
    callbacks.downMethod = noteCall("down");
    cell->configure(NSAttributedString("Mar 3, 2026"), mark.text, !mark.shared, note,
                    AnnotationItemCellView::calculateHeights(mark.text, note, 308), !mark.shared, item, current,
                    std::move(book), std::move(callbacks));
    window->contentView()->layoutSubtreeIfNeeded();
  }
  void type(const std::string& text) { cell->noteEditTextView()->setString(text); }
  ItemCalls take() { return std::exchange(calls, {}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<AnnotationItemCellView> cell;
  std::shared_ptr<HighlightItem> item;
  ItemCalls calls;
  // What the save method answers: the note was kept.
  bool keepsNotes = true;
  int focusCalls = 0;
};

} // namespace

TEST_F(HighlightRow, HeightsCountThePassageUpToSixLinesAndTheWholeNote)
{
  const auto plain = AnnotationItemCellView::calculateHeights("Tides", "", 308);
  EXPECT_EQ(plain.noteHeight, 0);
  EXPECT_EQ(plain.contentHeight, plain.highlightHeight + 51);
  const std::string longText(3000, 'w');
  const auto six = AnnotationItemCellView::calculateHeights(longText + " a", "", 308);
  const auto sixMore = AnnotationItemCellView::calculateHeights(longText + longText + " b", "", 308);
  EXPECT_EQ(six.highlightHeight, sixMore.highlightHeight) << "capped at six lines";
  const auto noted = AnnotationItemCellView::calculateHeights("Tides", "one\ntwo\nthree", 308);
  EXPECT_GT(noted.noteHeight, plain.highlightHeight * 2);
  EXPECT_EQ(noted.contentHeight, noted.highlightHeight + 51 + noted.noteHeight + 16);

  // A one-word passage gets 17 points, and the body is re-measured from the layout.
  configure({.text = "Tides"});
  EXPECT_EQ(cell->highlightedTextHeightConstraint()->constant(), std::max<CGFloat>(17, plain.highlightHeight));
  EXPECT_EQ(cell->contentViewHeightConstraint()->constant(),
            35 + cell->highlightedTextHeightConstraint()->constant() + 16);
  // The same width with another height measures nothing; a new width does.
  configure({.text = "the tide comes in and goes out again twice a day"});
  const CGFloat wide = cell->highlightedTextHeightConstraint()->constant();
  cell->setFrame({0, 10, 308, 300});
  EXPECT_EQ(cell->highlightedTextHeightConstraint()->constant(), wide);
  cell->setFrame({0, 0, 160, 300});
  EXPECT_GT(cell->highlightedTextHeightConstraint()->constant(), wide);
}

TEST_F(HighlightRow, TheAccessibilitySentenceNamesWhatTheRowShows)
{
  struct Case {
    ItemMark mark;
    bool page;
    bool current;
    std::string label;
  };
  const std::vector<Case> cases{
      {{.note = "remember"}, true, false,
       "Yellow Highlight, page blob page label, created on: Mar 3, 2026, highlighted text: the tide comes in, note "
       "text: remember"},
      {{.note = "remember"}, false, false,
       "Yellow Highlight, created on: Mar 3, 2026, highlighted text: the tide comes in, note text: remember"},
      {{}, true, false,
       "Yellow Highlight, page blob page label, created on: Mar 3, 2026, highlighted text: the tide comes in"},
      {{.highlighter = ""}, false, true,
       " Highlight, created on: Mar 3, 2026, highlighted text: the tide comes in - Current Page"},
  };
  for (const auto& c : cases) {
    auto book = c.page ? std::make_shared<BookViewModel>(std::make_shared<MockBook>(true, nullptr)) : nullptr;
    configure(c.mark, c.current, book);
    EXPECT_EQ(cell->accessibilityLabel(), c.label);
    EXPECT_EQ(cell->currentPageLine()->isHidden(), !c.current);
    EXPECT_EQ(cell->pageLabel()->toolTip(), c.page ? "Page blob page label" : "Page ");
  }
  cell->clearCurrentRowMark();
  EXPECT_TRUE(cell->currentPageLine()->isHidden());
  EXPECT_EQ(cell->accessibilityLabel(), " Highlight, created on: Mar 3, 2026, highlighted text: the tide comes in");
  cell->markAsCurrentRow();
  EXPECT_FALSE(cell->currentPageLine()->isHidden());
}

TEST_F(HighlightRow, ASharedHighlightShowsTheSharersInitialsAndCannotBeEdited)
{
  configure({.note = "their note", .shared = true, .publishedBy = "Ada King Lovelace"});
  EXPECT_EQ(cell->highlightColorLineTopConstraint()->constant(), 42);
  EXPECT_FALSE(cell->sharedByTextField()->isHidden());
  EXPECT_EQ(cell->sharedByTextField()->stringValue(), "AL");
  EXPECT_EQ(cell->sharedByTextField()->toolTip(), "Ada King Lovelace - Yellow");
  EXPECT_EQ(cell->highlightColorLine()->toolTip(), "Ada King Lovelace - Yellow");
  EXPECT_EQ(cell->highlightColorLine()->accessibilityLabel(), "Yellow");
  EXPECT_FALSE(cell->noteEditTextView()->isEditable());
  cell->noteTextField()->pressed().send();
  cell->addNote();
  EXPECT_FALSE(cell->inEditMode());

  // A name that cannot be parsed leaves the badge empty; a malformed colour is clear.
  configure({.shared = true, .publishedBy = "  --  ", .hex = "#zzzzzz"});
  EXPECT_EQ(cell->sharedByTextField()->stringValue(), "");
  EXPECT_EQ(cell->highlightColorLine()->backgroundColor()->alphaComponent(), 0);
  configure({});
  EXPECT_EQ(cell->highlightColorLineTopConstraint()->constant(), 15);
  EXPECT_TRUE(cell->sharedByTextField()->isHidden());
}

// The row in a list whose rows take their cells' heights: the table that holds it.
class OneRowList : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return 1; }
  std::shared_ptr<NSView> tableView(NSTableView&, NSTableColumn*, long) override { return row; }
  std::shared_ptr<NSView> row;
};

// Writing a note in the row grows the row of its list round the editor, and closing the
// editor gives the row its height back: an editor the row did not grow for was cut off
// below the passage.
TEST_F(HighlightRow, TheListsRowGrowsRoundTheNoteEditorAndBack)
{
  configure({});
  cell->removeFromSuperview();
  auto scroll = make<NSScrollView>(NSRect{0, 0, 308, 300});
  window->contentView()->addSubview(scroll);
  auto table = make<NSTableView>(NSRect{0, 0, 308, 300});
  table->addTableColumn(std::make_shared<NSTableColumn>("row"));
  table->setUsesAutomaticRowHeights(true);
  auto list = make<OneRowList>();
  list->row = cell;
  table->setDataSource(list);
  table->setDelegate(list);
  scroll->setDocumentView(table);
  table->reloadData();
  settleItem();
  const CGFloat closed = table->rect(0).height();
  ASSERT_GT(closed, 0);

  cell->addNote();
  settleItem();
  ASSERT_TRUE(cell->inEditMode());
  const auto editor = cell->noteEditScrollView();
  const NSRect inList = table->convertFrom(editor->bounds(), editor.get());
  EXPECT_GT(table->rect(0).height(), closed);
  EXPECT_GE(inList.minY(), table->rect(0).minY()) << "the editor starts inside its row";
  EXPECT_LE(inList.maxY(), table->rect(0).maxY()) << "the editor ends inside its row";

  cell->cancelEdit();
  settleItem();
  EXPECT_EQ(table->rect(0).height(), closed);
}

TEST_F(HighlightRow, NotesAreWrittenSavedAndCancelledInPlace)
{
  configure({.note = "old"});
  EXPECT_FALSE(cell->noteImageView()->isHidden());
  cell->noteTextField()->pressed().send();
  ASSERT_TRUE(cell->inEditMode());
  EXPECT_EQ(cell->noteEditTextView()->string(), "old");
  EXPECT_FALSE(cell->saveButton()->isHidden());
  EXPECT_EQ(window->firstResponder(), cell->noteEditTextView());
  type("new");
  cell->saveButton()->performClick({});
  EXPECT_EQ(take(), ItemCalls{"save 'new' 7"});
  EXPECT_FALSE(cell->inEditMode());
  EXPECT_EQ(cell->noteTextField()->stringValue(), "new");
  EXPECT_EQ(cell->noteTextField()->toolTip(), "Note text: new");

  // Emptying a note asks for its removal; Cancel keeps the note shown.
  cell->setEditMode(true);
  type("");
  cell->saveNote();
  EXPECT_EQ(take(), ItemCalls{"save '' 7"});
  EXPECT_TRUE(cell->noteImageView()->isHidden());
  cell->setEditMode(true);
  type("draft");
  cell->cancelButton()->performClick({});
  EXPECT_EQ(take(), ItemCalls{"cancel"});
  EXPECT_FALSE(cell->inEditMode());

  // A note that could not be kept stays in the editor, and the row shows the old one.
  keepsNotes = false;
  cell->setEditMode(true);
  type("unsaved");
  cell->saveNote();
  EXPECT_EQ(take(), ItemCalls{"save 'unsaved' 7"});
  EXPECT_TRUE(cell->inEditMode());
  EXPECT_EQ(cell->noteEditTextView()->string(), "unsaved");
  keepsNotes = true;
  cell->saveNote();
  EXPECT_EQ(take(), ItemCalls{"save 'unsaved' 7"}) << "a later save keeps it";
  EXPECT_FALSE(cell->inEditMode());

  // An empty new note is a cancel, not a save.
  configure({});
  cell->addNote();
  ASSERT_TRUE(cell->inEditMode());
  cell->saveNote();
  EXPECT_EQ(take(), ItemCalls{"cancel"});
}

TEST_F(HighlightRow, ItsImagesAreTintedInTheNewLookWhileTheDrawingLookStillLags)
{
  configure({.text = "The tide rises", .note = std::string("twice a day")});
  const auto in = [](NSAppearance::Name name) {
    std::shared_ptr<NSImage> image;
    NSAppearance::named(name)->performAsCurrentDrawingAppearance(
        [&] { image = tinted(NSImage::imageNamed("check"), paletteAllOnes()); });
    return image;
  };
  ASSERT_NE(in(NSAppearance::Name::aqua), in(NSAppearance::Name::darkAqua));
  // The drawing look is set to the application's a turn after each change, after the
  // row's own turn was asked for.
  for (const auto& name : {NSAppearance::Name::darkAqua, NSAppearance::Name::aqua}) {
    NSAppearance::setCurrent(NSApp->effectiveAppearance());
    NSApp->setAppearance(NSAppearance::named(name));
    VirtualScheduler::current().runUntilIdle();
    NSAppearance::setCurrent(NSApp->effectiveAppearance());
    EXPECT_EQ(cell->saveButton()->image(), in(name)) << name.rawValue;
  }
  NSAppearance::setCurrent(nullptr);
  NSApp->setAppearance(nullptr);
}

TEST_F(HighlightRow, ReturnSavesShiftReturnBreaksTheLineAndEscapeCancels)
{
  configure({.note = "old"});
  cell->setEditMode(true);
  type("typed");
  TestEvents::pressKey(*window, NSKeyCode::returnKey, NSEventModifierFlags::shift);
  EXPECT_TRUE(cell->inEditMode()) << "a line break";
  EXPECT_EQ(take(), ItemCalls{});
  type("typed");
  TestEvents::pressKey(*window, NSKeyCode::returnKey);
  EXPECT_EQ(take(), ItemCalls{"save 'typed' 7"});
  EXPECT_FALSE(cell->inEditMode());

  cell->setEditMode(true);
  type("thrown away");
  TestEvents::pressKey(*window, NSKeyCode::escape);
  settleItem();
  EXPECT_FALSE(cell->inEditMode());
  EXPECT_EQ(take(), ItemCalls{"cancel"});
  EXPECT_EQ(cell->noteTextField()->stringValue(), "typed");
}

TEST_F(HighlightRow, LeavingTheEditorSavesOnlyWhenTheKeyboardCannotReachSaveAndCancel)
{
  struct Case {
    bool voiceOver;
    bool fullKeyboardAccess;
    bool saves;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                       Case{true, true, false}}) {
    NSPlatformSettings::shared().setScreenReaderRunning(c.voiceOver);
    NSPlatformSettings::shared().setFullKeyboardAccessEnabled(c.fullKeyboardAccess);
    configure({.note = "old"});
    take();
    cell->setEditMode(true);
    type("changed");
    window->makeFirstResponder(cell->contentView());
    settleItem();
    EXPECT_EQ(take(), c.saves ? ItemCalls{"save 'changed' 7"} : ItemCalls{}) << c.voiceOver << c.fullKeyboardAccess;
    EXPECT_EQ(cell->inEditMode(), !c.saves);
  }
}

TEST_F(HighlightRow, AReloadWhileTypingSavesTheTypedNoteFirst)
{
  NSPlatformSettings::shared().setFullKeyboardAccessEnabled(true);
  configure({.note = "old"});
  cell->setEditMode(true);
  type("half a thought");
  configure({.note = "old"}); // the list reloads: the row is configured again
  EXPECT_EQ(take(), ItemCalls{"save 'half a thought' 7"});
  cell->setEditMode(true);
  configure({.note = "old"}); // nothing typed: nothing saved
  EXPECT_EQ(take(), ItemCalls{});
}

TEST_F(HighlightRow, KeysOfTheRowBodyAndClicksReachTheirCallbacks)
{
  configure({});
  struct Case {
    std::uint16_t key;
    NSEventModifierFlags modifiers;
    ItemCalls expected;
  };
  for (const auto& c : std::vector<Case>{{NSKeyCode::tab, {}, {"tab"}},
                                         {NSKeyCode::tab, NSEventModifierFlags::shift, {"backtab"}},
                                         {NSKeyCode::upArrow, {}, {"up"}},
                                         {NSKeyCode::downArrow, {}, {"down"}},
                                         {NSKeyCode::rightArrow, {}, {"tab"}},
                                         {NSKeyCode::leftArrow, {}, {}}}) {
    ASSERT_TRUE(window->makeFirstResponder(cell->contentView()));
    TestEvents::pressKey(*window, c.key, c.modifiers);
    settleItem();
    EXPECT_EQ(take(), c.expected) << c.key;
  }
  cell->contentView()->pressed().send();
  EXPECT_EQ(take(), ItemCalls{"action"});
  EXPECT_FALSE(cell->currentPageLine()->isHidden()) << "marked current before the callback";
  cell->deleteHighlight();
  EXPECT_EQ(take(), ItemCalls{"delete"});
}

namespace {

std::vector<std::string> menuTitles(AnnotationMenuCoordinator& menu)
{
  std::vector<std::string> titles;
  for (const auto& item : menu.stackViewController()->itemVCs())
    titles.push_back(std::dynamic_pointer_cast<SingleButtonViewController>(item)->theButton()->title());
  return titles;
}

void press(AnnotationMenuCoordinator& menu, std::size_t index)
{
  std::dynamic_pointer_cast<SingleButtonViewController>(menu.stackViewController()->itemVCs()[index])
      ->theButton()
      ->performClick({});
  settleItem();
}

} // namespace

TEST_F(HighlightRow, TheOptionsMenuOffersWhatTheHighlightAllows)
{
  struct Case {
    ItemMark mark;
    std::vector<std::string> titles;
    CGFloat height;
  };
  const std::vector<Case> cases{
      {{}, {"View in Book", "Delete highlight", "Add Note"}, 100},
      {{.note = "a note"}, {"View in Book", "Delete highlight", "Edit Note"}, 100},
      {{.note = "   "}, {"View in Book", "Delete highlight", "Add Note"}, 100},
      {{.note = "theirs", .shared = true, .publishedBy = "Sam Lee"}, {"View in Book"}, 25},
  };
  for (const auto& c : cases) {
    configure(c.mark);
    cell->optionsButton()->performClick({});
    const auto menu = cell->annotationMenuCoordinator();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->popupShowing());
    EXPECT_EQ(menuTitles(*menu), c.titles);
    EXPECT_EQ(menu->panelViewController()->view()->frame().size, (NSSize{260, c.height}));
    const auto button = screenRectOfView(*cell->optionsButton());
    const auto window = menu->panelViewController()->view()->window();
    ASSERT_TRUE(button && window);
    EXPECT_EQ(window->frame().maxY(), button->minY() - 4) << "its top just under the options button";
    EXPECT_TRUE(window->frame().minX() == button->minX() || window->frame().maxX() == button->maxX())
        << "an edge on the button's";
    const NSRect row = cell->window()->frame();
    EXPECT_EQ(row.intersection(window->frame()), window->frame()) << "inside the row's window";
    EXPECT_EQ(cell->optionsButton()->image(), cell->selectedThreeDotImage());
    menu->currentPopup()->close();
    settleItem();
    EXPECT_FALSE(menu->popupShowing());
  }
}

TEST_F(HighlightRow, AMenuItemClosesThePopupThenActsOnTheRow)
{
  configure({.note = "a note"});
  cell->optionsButton()->performClick({});
  const auto menu = cell->annotationMenuCoordinator();
  press(*menu, 1);
  EXPECT_FALSE(menu->popupShowing());
  EXPECT_EQ(take(), ItemCalls{"delete"});
  EXPECT_EQ(window->firstResponder(), cell->optionsButton()) << "the focus is back on the options button";

  cell->optionsButton()->performClick({});
  press(*menu, 2);
  EXPECT_TRUE(cell->inEditMode()) << "Edit Note";
  cell->cancelEdit();
  take();

  cell->optionsButton()->performClick({});
  const auto first = menu->currentPopup();
  cell->optionsButton()->performClick({}); // a second opening closes the first popup
  EXPECT_NE(menu->currentPopup(), first);
  press(*menu, 0);
  EXPECT_EQ(take(), ItemCalls{"action"});
  EXPECT_FALSE(cell->currentPageLine()->isHidden());
}

TEST_F(HighlightRow, AMenuOpenWhenTheRowShowsAnotherHighlightCloses)
{
  configure({.note = "a note"});
  cell->optionsButton()->performClick({});
  const auto menu = cell->annotationMenuCoordinator();
  ASSERT_TRUE(menu->popupShowing());
  configure({.text = "another passage"}); // the list reloaded after a delete: the row is reused
  settleItem();
  EXPECT_FALSE(menu->popupShowing());
  EXPECT_EQ(take(), ItemCalls{});
}
