// The margin expanded and collapsed, its help card, notes written and saved in it, the
// study-question buttons of a scripted coordinator and the pixels of its icons.
#include "MarginFixture.h"

#include "core/mac/controllers/Reader/Askwyn/AskwynGutterCardViewController.h"
#include "core/mac/controllers/Reader/Askwyn/AskwynGutterItemViewController.h"
#include "core/mac/coordinators/Reader/AskwynCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/viewmodels/AskwynViewModel.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

std::vector<std::string> spoken() { return AnnouncementLog::announcements(); }

bool near(const CGColor& a, const CGColor& b, double tolerance = 0.02)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

CGColor hex(unsigned value)
{
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1};
}

// The study questions as a test scripts them: switched on, with texts of its own, and
// noting what the margin tells it.
class ScriptedQuestions : public AskwynViewModel {
public:
  std::string actionTitle(JQAskwynEnrichmentToken token) const override
  {
    return "Start practice " + std::to_string(token.id);
  }
  std::string accessibilityLabel(JQAskwynEnrichmentToken token) const override
  {
    return "Open (" + std::to_string(token.id) + ") Knowledge Check in Libravo Askwyn";
  }
};

class ScriptedCoordinator : public AskwynCoordinator {
public:
  ScriptedCoordinator() : AskwynCoordinator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt)
  {
  }
  bool isNudgeForEachQuestionOn() override { return true; }
  void openPanel(std::optional<JQAskwynEnrichmentToken> token) override { opened.push_back(token ? token->id : -1); }
  void handleVisiblePOIs(const std::vector<JQContentPoiAskwyn>& visible) override { visibleCounts.push_back(visible.size()); }
  const std::shared_ptr<AskwynViewModel>& askwynViewModel() override { return model; }

  std::shared_ptr<AskwynViewModel> model = std::make_shared<ScriptedQuestions>();
  std::vector<int> opened;
  std::vector<std::size_t> visibleCounts;
};

TEST_F(MarginTest, ExpandingAndCollapsingAnnounceTheMarginAndShowTheCards)
{
  report({{7, 120, "First"}});
  margin->setExpanded(true, 350);
  EXPECT_EQ(margin->noteWidth(), 256);
  EXPECT_TRUE(margin->expanding());
  EXPECT_TRUE(margin->scrollBarVisibile());
  margin->finishExpandCollapse(true);
  EXPECT_FALSE(margin->expanding());
  EXPECT_EQ(spoken(), std::vector<std::string>{"Margin notes Expanded"});
  EXPECT_FALSE(cardOf(7)->view()->isHidden());
  EXPECT_EQ(cardOf(7)->view()->frame().width(), 256);
  EXPECT_EQ(buttonOf(7)->toolTip(), std::optional<std::string>("Margin notes, Expanded, click to collapse"));

  AnnouncementLog::clear();
  collapse();
  EXPECT_FALSE(margin->rightGutterExpanded());
  EXPECT_FALSE(margin->scrollBarVisibile()) << "the page takes its scroller back";
  EXPECT_TRUE(cardOf(7)->view()->isHidden());
  collapse();
  EXPECT_EQ(spoken(), std::vector<std::string>{"Margin notes Collapsed"}) << "an already collapsed margin is silent";

  margin->updateWidth(400);
  EXPECT_EQ(margin->expandedGutterWidth(), 400);
  EXPECT_EQ(margin->noteWidth(), 256) << "the cards keep their width while collapsed";
}

TEST_F(MarginTest, TheHelpCardShowsExpandedAndItsButtonCollapsed)
{
  auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(
      make<NSStoryboard>("Askwyn")->instantiateController("AskwynGutterCardViewController"));
  ASSERT_TRUE(help);
  margin->showCard(help);
  EXPECT_FALSE(margin->cardButton()->isHidden());
  EXPECT_TRUE(margin->cardView()->isHidden());
  EXPECT_TRUE(margin->fakeButton2()->acceptsFirst());
  expand();
  EXPECT_FALSE(margin->cardView()->isHidden());
  EXPECT_TRUE(margin->cardButton()->isHidden());
  margin->hideCurrentCard();
  margin->setExpanded(true, 300);
  margin->finishExpandCollapse(true);
  EXPECT_TRUE(margin->cardView()->isHidden()) << "hidden for a while, also through an expansion";
  margin->restoreCurrentCard();
  EXPECT_FALSE(margin->cardView()->isHidden());
  margin->showCard(nullptr);
  EXPECT_TRUE(margin->cardView()->isHidden());
  EXPECT_TRUE(margin->cardButton()->isHidden());
  EXPECT_FALSE(margin->fakeButton2()->acceptsFirst());
}

TEST_F(MarginTest, TheHelpCardsButtonShowsItsStarInEitherLook)
{
  for (const auto& name : {NSAppearance::Name::aqua, NSAppearance::Name::darkAqua}) {
    std::shared_ptr<GutterViewController> gutter;
    NSAppearance::named(name)->performAsCurrentDrawingAppearance([&] {
      gutter = std::dynamic_pointer_cast<GutterViewController>(
          make<NSStoryboard>("Gutter")->instantiateController("GutterViewController"));
      gutter->loadViewIfNeeded();
    });
    // The star's middle on the white disc: dark ink.
    const auto star = pixelsOf(*gutter->cardButton()->image()).pixel(20, 20);
    EXPECT_LT(star.red + star.green + star.blue, 1.5) << name.rawValue;
  }
}

// The help card floats over the column's top. Hidden while a note is written, it comes
// back once the note is saved, but never over that note's card: then it waits until the
// card is clear of it.
TEST_F(MarginTest, TheHelpCardComesBackAfterASaveOnlyWhereItLeavesTheSavedNoteInView)
{
  struct Case {
    CGFloat noteY;
    bool backAtOnce;
  };
  for (const auto& [noteY, backAtOnce] : {Case{140, false}, Case{260, false}, Case{560, true}}) {
    SCOPED_TRACE(noteY);
    report({{7, 900, "Further on"}, {9, 0, ""}}, {}, 3000);
    points->callback->scrolled(0);
    expand();
    const auto help = std::dynamic_pointer_cast<AskwynGutterCardViewController>(
        make<NSStoryboard>("Askwyn")->instantiateController("AskwynGutterCardViewController"));
    margin->showCard(help);
    window->layoutIfNeeded();
    ASSERT_FALSE(margin->cardView()->isHidden());
    ASSERT_LT(margin->cardView()->frame().height(), 400) << "a card of its own size";

    // The selection's menu hides the help card; the new note opens at its passage.
    margin->hideCurrentCard();
    const auto item = std::make_shared<HighlightItem>(JQHighlightToken(9), book->book(), collection);
    margin->editHighlightNote(item, true, noteY);
    const auto card = cardOf(9);
    ASSERT_TRUE(card && card->inEditMode());
    EXPECT_TRUE(margin->cardView()->isHidden()) << "hidden while the note is written";
    card->noteEditTextView()->setString("Mine");
    auto echo = item->modifiedNoteText.publisher().sink([&](const std::optional<std::string>& note) {
      if (note)
        report({{7, 900, "Further on"}, {9, noteY, *note}}, {}, 3000);
    });
    card->saveNote(false);
    ASSERT_FALSE(card->inEditMode());
    EXPECT_EQ(margin->cardView()->isHidden(), !backAtOnce) << "back only where the saved note stays in view";

    // The page scrolls the saved note up out of the column: the help card is back.
    points->callback->scrolled(noteY + 200);
    EXPECT_FALSE(margin->cardView()->isHidden()) << "back once the note is clear of it";
    EXPECT_FALSE(margin->temporarilyHideAskwyn());
    margin->showCard(nullptr);
    collapse();
  }
}

TEST_F(MarginTest, ANoteFromASelectionOpensInEditModeAndEscapeDeletesTheNewHighlight)
{
  report({{7, 120, "First"}, {9, 0, ""}});
  expand();
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(9), book->book(), collection);
  margin->editHighlightNote(item, true, 300);
  ASSERT_TRUE(buttonOf(9)) << "the note being written has its button before the framework reports it";
  EXPECT_EQ(buttonY(9), 300 + margin->scrollView()->documentVisibleRect().minY());
  const auto card = cardOf(9);
  EXPECT_TRUE(card->inEditMode());
  EXPECT_TRUE(card->deleteIfNoNote());
  EXPECT_FALSE(cardOf(7)->deleteIfNoNote());
  EXPECT_EQ(window->firstResponder(), card->noteEditTextView());

  card->noteEditTextView()->cancelOperation({});
  EXPECT_EQ(highlighters->deleted, std::vector<std::string>{"9"}) << "deleted at once, without asking";
  EXPECT_FALSE(margin->highlightToEdit());
}

// The card of a note being written scrolls into view, which scrolls the page, and a page
// that moves into other content reports again at once: that report is laid out after the
// running layout, with one button and card per note and none left behind.
TEST_F(MarginTest, AReportThatTheMarginsOwnScrollBringsIsLaidOutAfterTheRunningLayout)
{
  report({{7, 120, "First"}, {8, 300, "Second"}, {9, 0, ""}});
  expand();
  report({{9, 0, ""}}); // the page moved on: both cards go back to the pool
  const std::vector<Note> later{{10, 900, "Later"}, {11, 1400, "Latest"}, {9, 0, ""}};
  points->scrolledTo = [&](double) {
    collection = collectionOf(later);
    points->callback->reloaded(pointsOf(later), collection, {}, nullptr, {});
  };
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(9), book->book(), collection);
  margin->editHighlightNote(item, true, 1200);
  ASSERT_FALSE(points->scrollPositions.empty()) << "the card scrolled into view";
  EXPECT_FALSE(points->scrolledTo) << "the page reported again";
  std::set<std::int32_t> ids;
  for (const auto& [itemKey, entry] : margin->buttonMap())
    ids.insert(itemKey.id);
  EXPECT_EQ(ids, (std::set<std::int32_t>{9, 10, 11})) << "the later report's notes and the one being written";
  std::size_t buttons = 0, cards = 0;
  for (const auto& view : margin->gutter()->subviews()) {
    buttons += std::dynamic_pointer_cast<BasicButton>(view) ? 1 : 0;
    cards += std::any_of(margin->noteVCCache().begin(), margin->noteVCCache().end(),
                         [&](const auto& card) { return card->isViewLoaded() && card->view() == view; });
  }
  EXPECT_EQ(buttons, 3u) << "no button left behind";
  EXPECT_EQ(cards, 3u) << "no card left behind";
  EXPECT_EQ(std::count_if(margin->noteVCCache().begin(), margin->noteVCCache().end(),
                          [](const auto& card) { return card->inUse; }),
            3);
  EXPECT_TRUE(cardOf(9)->inEditMode());
}

TEST_F(MarginTest, CollapsingWhileTypingSavesTheNoteInsteadOfLosingIt)
{
  report({{7, 120, "First"}, {9, 0, ""}});
  expand();
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(9), book->book(), collection);
  margin->editHighlightNote(item, true, 300);
  cardOf(9)->noteEditTextView()->setString("Worth keeping");
  collapse();
  EXPECT_EQ(item->modifiedNoteText.value(), std::optional<std::string>("Worth keeping"));
  EXPECT_TRUE(highlighters->deleted.empty()) << "a highlight with a note stays";
  EXPECT_FALSE(margin->highlightToEdit());

  // An empty new note still takes its highlight with it.
  expand();
  const auto empty = std::make_shared<HighlightItem>(JQHighlightToken(9), book->book(), collection);
  margin->editHighlightNote(empty, true, 300);
  margin->marginVisibilityChanged(false);
  EXPECT_EQ(highlighters->deleted, std::vector<std::string>{"9"});
  EXPECT_FALSE(margin->scrollBarVisibile());
}

TEST_F(MarginTest, SavingWhileTheFrameworkReportsAtOncePlacesTheNoteOnceAndKeepsItsText)
{
  report({{7, 120, "First"}, {9, 0, ""}});
  expand();
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(9), book->book(), collection);
  margin->editHighlightNote(item, true, 300);
  const auto card = cardOf(9);
  card->noteEditTextView()->setString("Fresh");
  // The framework stores the note and reports its new snapshot inside the write.
  auto echo = item->modifiedNoteText.publisher().sink([this](const std::optional<std::string>& note) {
    if (note)
      report({{7, 120, "First"}, {9, 460, *note}});
  });
  card->saveNote(false);
  EXPECT_EQ(margin->buttonMap().size(), 2u);
  EXPECT_EQ(buttonY(9), 460) << "placed where the framework puts it, once";
  EXPECT_FALSE(card->inEditMode());
  EXPECT_EQ(card->savedNoteText(), "Fresh");
  EXPECT_EQ(card->noteTextField()->stringValue(), "Fresh");
  EXPECT_EQ(card->noteEditTextView()->string(), "Fresh");
  EXPECT_FALSE(margin->highlightToEdit());
  EXPECT_EQ(buttonOf(9)->toolTip(), std::optional<std::string>("Fresh"));
}

TEST_F(MarginTest, ALayoutWhileTypingKeepsTheTextAndTheEditor)
{
  report({{7, 120, "First"}});
  expand();
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(7), book->book(), collection);
  margin->editHighlightNote(item, false, 120);
  const auto card = cardOf(7);
  ASSERT_TRUE(card->inEditMode());
  card->noteEditTextView()->setString("First, and more");
  report({{7, 120, "First"}, {8, 600, "Second"}});
  EXPECT_TRUE(card->inEditMode());
  EXPECT_EQ(card->noteEditTextView()->string(), "First, and more");
}

TEST_F(MarginTest, FocusingANoteButtonScrollsItsCardIntoViewAgainTwoSecondsLater)
{
  std::vector<Note> notes;
  for (int index = 0; index < 30; ++index)
    notes.push_back({100 + index, CGFloat(80 * index), "Note " + std::to_string(index)});
  report(notes, {}, 2400);
  expand();
  const auto item = std::make_shared<HighlightItem>(JQHighlightToken(125), book->book(), collection);
  margin->focusNoteButton(item);
  EXPECT_EQ(window->firstResponder(), buttonOf(125));
  const NSRect card = cardOf(125)->view()->frame();
  const NSRect visible = margin->scrollView()->documentVisibleRect();
  EXPECT_TRUE(card.minY() >= visible.minY() && card.maxY() <= visible.maxY());
  margin->clipView()->scrollTo({0, 0});
  advance(2.0);
  EXPECT_GT(margin->clipView()->bounds().minY(), 0) << "scrolled to the card again";

  const auto unknown = std::make_shared<HighlightItem>(JQHighlightToken(999), book->book(), collection);
  margin->focusNoteButton(unknown);
  EXPECT_EQ(window->firstResponder(), buttonOf(125));
}

// A card's second scroll into view gives way to the reader: once they have scrolled the
// page or the column elsewhere, it stays there. A new layout of the page moving it does
// not count: then the card comes back into view.
TEST_F(MarginTest, ACardsSecondScrollLeavesThePageWhereTheReaderScrolledIt)
{
  std::vector<Note> notes;
  for (int index = 0; index < 30; ++index)
    notes.push_back({100 + index, CGFloat(80 * index), "Note " + std::to_string(index)});
  struct Case {
    const char* what;
    std::function<void()> move;
    bool backToTheCard;
  };
  const Case cases[] = {
      {"the reader scrolled the page", [&] { points->callback->scrolled(0); }, false},
      {"the reader turned the wheel over the column",
       [&] {
         const auto wheel = NSEvent::scrollEvent({200, 400}, 0, window, 0, 4000, true, NSEventPhase::changed);
         margin->scrollView()->scrollWheel(wheel);
       },
       false},
      {"the page laid out again",
       [&] {
         points->callback->heightChanged(2400);
         points->callback->scrolled(0);
       },
       true},
  };
  for (const auto& [what, move, backToTheCard] : cases) {
    SCOPED_TRACE(what);
    report(notes, {}, 2400);
    points->callback->scrolled(0);
    expand();
    advance(2.5);
    margin->focusNoteButton(std::make_shared<HighlightItem>(JQHighlightToken(125), book->book(), collection));
    ASSERT_GT(margin->clipView()->bounds().minY(), 1000) << "the card scrolled into view";
    advance(0.5);
    move();
    ASSERT_EQ(margin->clipView()->bounds().minY(), 0) << "moved to the top";
    advance(2.0);
    const NSRect card = cardOf(125)->view()->frame();
    const NSRect visible = margin->scrollView()->documentVisibleRect();
    EXPECT_EQ(card.minY() >= visible.minY() && card.maxY() <= visible.maxY(), backToTheCard);
    collapse();
  }
}

// A card taking the keyboard scrolls into view; the keyboard leaving it for the page
// (a click there, on the contents) leaves the page where the person has moved it.
TEST_F(MarginTest, FocusLeavingACardLeavesThePageWhereItIs)
{
  std::vector<Note> notes;
  for (int index = 0; index < 30; ++index)
    notes.push_back({100 + index, CGFloat(80 * index), "Note " + std::to_string(index)});
  report(notes, {}, 2400);
  expand();
  const auto card = cardOf(125);
  ASSERT_TRUE(window->makeFirstResponder(card->contentView()));
  advance(2.5);
  const NSRect visible = margin->scrollView()->documentVisibleRect();
  EXPECT_TRUE(card->view()->frame().minY() >= visible.minY() && card->view()->frame().maxY() <= visible.maxY())
      << "the focused card in view";

  margin->clipView()->scrollTo({0, 0});
  window->makeFirstResponder(nullptr);
  advance(2.5);
  EXPECT_EQ(margin->clipView()->bounds().minY(), 0) << "not scrolled back to the card";
}

TEST_F(MarginTest, StudyQuestionButtonsOfAScriptedCoordinator)
{
  const auto questions = std::make_shared<ScriptedCoordinator>();
  margin->setStudyQuestionCoordinator(questions);
  EXPECT_TRUE(margin->showAskwyn());
  collection = collectionOf({{7, 120, "First"}});
  points->callback->heightChanged(2000);
  const std::vector<JQContentPoiAskwyn> sets{JQContentPoiAskwyn(300, {41}, 1, 0, 3),
                                            JQContentPoiAskwyn(500, {42}, 0, 1, 5)};
  points->callback->reloaded(pointsOf({{7, 120, "First"}}), collection, sets, nullptr, {});
  const auto found = margin->buttonMap().find({41, GutterViewController::PoiType::askwyn});
  ASSERT_NE(found, margin->buttonMap().end());
  const auto button = found->second.button;
  EXPECT_EQ(button->frame().minY(), 280);
  EXPECT_EQ(button->tag(), 41);
  EXPECT_EQ(button->accessibilityRole(), NSAccessibilityButtonRole);
  EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>("Start practice 41"));
  EXPECT_EQ(button->toolTip(), std::optional<std::string>("Open (41) Knowledge Check in Libravo Askwyn"));
  EXPECT_EQ(questions->gutterTokens().size(), 2u);
  margin->openAskwyn(button);
  EXPECT_EQ(questions->opened, std::vector<int>{41});

  // The report spoke the count once; unchanged counts are not spoken again, but the
  // coordinator hears of the visible sets every time.
  EXPECT_EQ(spoken(), std::vector<std::string>{"2 Libravo Askwyn button(s) in margin"});
  const auto heard = questions->visibleCounts.size();
  margin->announceVisibleButtons();
  EXPECT_EQ(spoken(), std::vector<std::string>{"2 Libravo Askwyn button(s) in margin"});
  ASSERT_EQ(questions->visibleCounts.size(), heard + 1);
  EXPECT_EQ(questions->visibleCounts.back(), 2u);

  margin->setShowsStudyQuestions(false);
  EXPECT_EQ(margin->buttonMap().size(), 1u) << "hidden study questions lose their buttons";
  EXPECT_EQ(questions->gutterTokens().size(), 2u) << "the coordinator still hears of every set";
}

// Notes and study-question sets stand in the order of their lines: a set pushed down by
// the note above it stays above the note below it, collapsed and expanded.
TEST_F(MarginTest, NotesAndStudyQuestionSetsStandInTheOrderOfTheirLines)
{
  const auto questions = std::make_shared<ScriptedCoordinator>();
  margin->setStudyQuestionCoordinator(questions);
  const std::vector<Note> notes{{7, 100, "Above"}, {8, 146, "Below"}};
  collection = collectionOf(notes);
  points->callback->heightChanged(2000);
  // The set's button belongs 20 points above the foot of its passage: at 120.
  points->callback->reloaded(pointsOf(notes), collection, {JQContentPoiAskwyn(140, {41}, 1, 0, 3)}, nullptr, {});
  const auto set = margin->buttonMap().find({41, GutterViewController::PoiType::askwyn});
  ASSERT_NE(set, margin->buttonMap().end());
  const auto setY = [&] { return set->second.button->frame().minY(); };
  EXPECT_EQ(buttonY(7), 100);
  EXPECT_EQ(setY(), 146) << "below the note above it";
  EXPECT_EQ(buttonY(8), 192) << "the note below follows the set";
  expand();
  EXPECT_LT(buttonY(7), setY());
  EXPECT_LT(setY(), buttonY(8));
  EXPECT_GE(setY(), cardOf(7)->view()->frame().maxY()) << "clear of the card above";
  EXPECT_GE(buttonY(8), set->second.cardVC->view()->frame().maxY());
}

struct IconCase {
  CGFloat scale;
  int pixels;
  NSPoint darkBadge; // inside the badge's dark fill, off its number; top-left pixels
  NSPoint innerDisc; // inside the note's inner disc, off its glyph
};

TEST_F(MarginTest, IconsAreDrawnAtTheScreensPixelDensity)
{
  for (const IconCase c : {IconCase{1, 36, {22, 8}, {8, 18}}, IconCase{2, 72, {44, 16}, {16, 36}}}) {
    NSPlatformSettings::shared().setScreens({{NSRect{0, 0, 1440, 900}, NSRect{0, 0, 1440, 875}, c.scale}});
    EXPECT_EQ(margin->buttonPixelSize(), c.pixels);

    const auto badged = margin->studyQuestionIcon(JQContentPoiAskwyn(300, {41}, 0, 1, 5));
    ASSERT_TRUE(badged);
    EXPECT_EQ(badged->size().width, c.pixels) << "its size in points is its pixel size";
    const auto capture = pixelsOf(*badged);
    EXPECT_EQ(capture.width(), c.pixels);
    EXPECT_TRUE(near(capture.pixel(int(c.darkBadge.x), int(c.darkBadge.y)), hex(0x3C3C3C))) << c.scale;

    const auto single = pixelsOf(*margin->studyQuestionIcon(JQContentPoiAskwyn(300, {41}, 0, 1, 1)));
    EXPECT_TRUE(near(single.pixel(int(c.darkBadge.x), int(c.darkBadge.y)), hex(0xFFFFFF))) << "no badge for one";

    const auto unknown = pixelsOf(*margin->studyQuestionIcon(JQContentPoiAskwyn(300, {41}, 9, 0, 1)));
    EXPECT_TRUE(near(unknown.pixel(c.pixels / 2, c.pixels / 2), hex(0xFFFFFF))) << "a status outside 0 to 3: the disc";

    const auto note =
        pixelsOf(*margin->noteIcon(JQContentPoiNote(10, JQHighlightToken(7), "#f4ed75", "#837900", false, 0)));
    EXPECT_TRUE(near(note.pixel(int(c.innerDisc.x), int(c.innerDisc.y)), hex(0x837900))) << c.scale;
  }
}

TEST_F(MarginTest, TheMarginIsPaintedInTheTableOfContentsColour)
{
  const auto capture = FrameCapture::of(*margin->view());
  EXPECT_TRUE(near(capture.pixel(capture.width() / 2, capture.height() - 20), paletteTOCBackground()->cgColor()));
}

} // namespace
