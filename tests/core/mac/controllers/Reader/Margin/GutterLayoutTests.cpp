// The margin's set-up, its buttons and their layout over scripted reports of a demo
// book's notes, and the mapping of y between page and margin.
#include "MarginFixture.h"

#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/text/TextViews.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

using Key = GutterViewController::ButtonMapKey;
const JQContentPoiPageBoundary pageZero{0, 0, 1000, false};
const JQContentPoiPageBoundary pageOne{1, 1000, 1000, true};

TEST_F(MarginTest, PopulateLeavesTheMarginCollapsedWithItsScrollerAndTheNullTextOfTheBook)
{
  EXPECT_EQ(margin->noteWidth(), 206);
  EXPECT_FALSE(margin->rightGutterExpanded());
  EXPECT_TRUE(margin->scrollBarVisibile());
  EXPECT_TRUE(margin->scrollView()->hasVerticalScroller());
  EXPECT_TRUE(margin->nullLabel()->isHidden());
  EXPECT_EQ(margin->nullLabel()->stringValue(),
            "See your comments inline with the text! Start by selecting text on the page and adding a note.");
  EXPECT_EQ(margin->subscriptionCount(), 3u);
  margin->populate(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(margin->subscriptionCount(), 3u) << "a second populate replaces the subscriptions";
  EXPECT_EQ(margin->nullLabel()->stringValue(), "Highlights and Notes are not available for sideloaded books");
}

TEST_F(MarginTest, EveryNoteHasAButtonAtItsLineAndGoneNotesGiveTheirCardsBack)
{
  report({{7, 120, "First"}, {8, 400, "Second"}});
  ASSERT_EQ(margin->buttonMap().size(), 2u);
  EXPECT_EQ(buttonOf(7)->frame(), NSRect(22, 120, 36, 36));
  EXPECT_EQ(buttonY(8), 400);
  EXPECT_EQ(buttonOf(7)->accessibilityLabel(), std::optional<std::string>("First"));
  EXPECT_EQ(buttonOf(7)->accessibilityRole(), NSAccessibilityDisclosureTriangleRole);
  EXPECT_EQ(buttonOf(7)->toolTip(), std::optional<std::string>("Margin notes, Collapsed, click to expand"));
  EXPECT_TRUE(cardOf(7)->view()->isHidden()) << "collapsed: buttons only";
  EXPECT_EQ(cardOf(7)->noteTextIn(), "First");
  EXPECT_EQ(points->scrollHeights.back(), 2000) << "nothing grew";

  const auto firstCard = cardOf(7);
  report({{8, 400, "Second"}});
  EXPECT_FALSE(buttonOf(7));
  EXPECT_FALSE(firstCard->inUse);
  report({{8, 400, "Second"}, {9, 600, "Third"}});
  EXPECT_EQ(cardOf(9), firstCard) << "the freed card is taken again";
  EXPECT_EQ(margin->noteVCCache().size(), 2u);
}

TEST_F(MarginTest, ItemsNeverOverlap)
{
  // Two notes on one line: the second stands 10 below the first button.
  report({{7, 120, "First"}, {8, 120, "Second"}});
  EXPECT_EQ(buttonY(8) - buttonOf(7)->frame().maxY(), 10);
  // One that would overlap two placed items lands below both.
  report({{7, 120, "First"}, {8, 160, "Second"}, {9, 130, "Third"}});
  EXPECT_EQ(buttonY(8), 166);
  EXPECT_EQ(buttonY(9), 212);
  // Expanded, cards count too: the next item keeps clear of the card above.
  expand();
  report({{7, 120, "First"}, {8, 130, "Second"}});
  EXPECT_EQ(buttonY(8) - cardOf(7)->view()->frame().maxY(), 10);
  EXPECT_EQ(cardOf(7)->view()->frame().minX(), 22 + 36 + 15);
  EXPECT_EQ(cardOf(7)->view()->frame().width(), 206);
}

TEST_F(MarginTest, AnOverfullPageIsCompactedThenStretchedAndLaterPagesMoveDown)
{
  const JQContentPoiPageBoundary shortPage{0, 0, 100, false};
  const JQContentPoiPageBoundary lastPage{1, 100, 100, true};
  // Three notes that would overflow a page 100 high by 43: the gaps above them give 15.
  report({{7, 10, "a"}, {8, 20, "b"}, {9, 30, "c"}, {10, 150, "d", 1}}, {shortPage, lastPage}, 200);
  EXPECT_EQ(buttonY(7), 5);
  EXPECT_EQ(buttonY(8), 46);
  EXPECT_EQ(buttonY(9), 87);
  const auto& separators = margin->pageSeparators();
  EXPECT_EQ(separators.at(0).gutterHeight, 128);
  EXPECT_EQ(separators.at(1).gutterTop, 128);
  EXPECT_EQ(buttonY(10), 178) << "page 1 moved down by page 0's growth";
  EXPECT_EQ(margin->adjustedContentHeight(), 200) << "only a bottom page's growth reaches the viewer";
  EXPECT_EQ(points->scrollHeights.back(), 200);
  EXPECT_EQ(margin->gutter()->frame().height(), std::max<CGFloat>(228, margin->scrollView()->contentView()->frame().height()));

  // The same crowd on the bottom page raises the height the viewer scrolls.
  report({{7, 110, "a", 1}, {8, 120, "b", 1}, {9, 130, "c", 1}}, {shortPage, lastPage}, 200);
  EXPECT_EQ(buttonY(7), 105);
  EXPECT_EQ(margin->adjustedContentHeight(), 228);
  EXPECT_EQ(points->scrollHeights.back(), 228);
}

TEST_F(MarginTest, GapsAreTakenBottomFirstNeverCloserThanThePadding)
{
  // Gaps of 15 at the top, 89 and 5: the 37 of growth is taken from the two lower ones.
  report({{7, 20, "a"}, {8, 150, "b"}, {9, 160, "c"}}, {{0, 0, 200, false}, {1, 200, 100, true}}, 300);
  EXPECT_EQ(buttonY(7), 20);
  EXPECT_EQ(buttonY(8), 118);
  EXPECT_EQ(buttonY(9), 159);
  EXPECT_EQ(margin->pageSeparators().at(0).gutterHeight, 200) << "compaction absorbed it all";
}

TEST_F(MarginTest, WithoutPagesOrWithTwoBottomPagesOneColumnRunsOverTheContent)
{
  for (const auto& pages : std::vector<std::vector<JQContentPoiPageBoundary>>{
           {}, {{0, 0, 100, true}, {1, 100, 100, true}}}) {
    report({{7, 150, "a"}, {8, 190, "b"}}, pages, 200);
    EXPECT_EQ(buttonY(7), 150) << pages.size();
    EXPECT_EQ(buttonY(8), 196) << "no compaction: " << pages.size();
    EXPECT_EQ(margin->adjustedContentHeight(), 196 + 36 + 5) << pages.size();
    EXPECT_EQ(points->scrollHeights.back(), 196 + 36 + 5) << pages.size();
  }
}

TEST_F(MarginTest, PageMappingsThroughStretchedPages)
{
  const JQContentPoiPageBoundary shortPage{0, 0, 100, false};
  report({{7, 10, "a"}, {8, 20, "b"}, {9, 30, "c"}, {10, 150, "d", 1}},
         {shortPage, {1, 100, 100, false}, {2, 200, 100, true}}, 300);
  ASSERT_EQ(margin->pageSeparators().at(0).gutterHeight, 128);
  struct Case {
    CGFloat content;
    CGFloat gutter;
  };
  for (const Case c : {Case{0, 0}, Case{50, 64}, Case{100, 128}, Case{150, 178}, Case{250, 250}}) {
    EXPECT_DOUBLE_EQ(margin->gutterY(c.content), c.gutter) << c.content;
    EXPECT_DOUBLE_EQ(margin->contentY(c.gutter), c.content) << c.gutter;
  }
  EXPECT_EQ(margin->gutterY(5000), 5000) << "beyond the last page";
}

TEST_F(MarginTest, PagesWithoutHeightMapYUnchanged)
{
  report({{7, 10, "a"}}, {{0, 0, 0, false}, {1, 0, 1000, false}, {2, 1000, 1000, true}}, 2000);
  for (const CGFloat y : {0.0, 50.0, 150.0}) {
    EXPECT_TRUE(std::isfinite(margin->gutterY(y))) << y;
    EXPECT_TRUE(std::isfinite(margin->contentY(y))) << y;
  }
  EXPECT_EQ(margin->gutterY(0), 0);
  points->scrollPositions.clear();
  margin->clipView()->scrollTo({0, 40});
  ASSERT_FALSE(points->scrollPositions.empty());
  EXPECT_TRUE(std::isfinite(points->scrollPositions.back()));
}

TEST_F(MarginTest, PageAndMarginScrollEachOtherWithoutEcho)
{
  report({{7, 10, "a"}, {8, 20, "b"}, {9, 30, "c"}}, {{0, 0, 100, false}, {1, 100, 2900, true}}, 3000);
  points->scrollPositions.clear();
  points->callback->scrolled(50);
  EXPECT_EQ(margin->clipView()->bounds().minY(), 64) << "the margin follows the page through the stretch";
  EXPECT_TRUE(points->scrollPositions.empty()) << "no echo to the page";
  margin->clipView()->scrollTo({0, 32});
  ASSERT_EQ(points->scrollPositions.size(), 1u);
  EXPECT_EQ(points->scrollPositions.back(), 25) << "the page follows the margin back through the stretch";
  EXPECT_EQ(margin->savedContentScroll(), std::optional<CGFloat>(25));
}

TEST_F(MarginTest, CardHeightsAreEstimatedFromTheirText)
{
  const auto style = std::make_shared<NSMutableParagraphStyle>();
  style->setAlignment(NSTextAlignment::natural);
  style->setLineBreakMode(NSLineBreakMode::byWordWrapping);
  const std::string seven = "1\n2\n3\n4\n5\n6\n7";
  const NSAttributedString styled(seven, {{NSAttributedString::Key::paragraphStyle, std::shared_ptr<NSParagraphStyle>(style)},
                                          {NSAttributedString::Key::font, NSFont::systemFont(13)}});
  const CGFloat five = height(styled, 206 - 64, 5);
  const NSRect button{22, 40, 36, 36};
  EXPECT_EQ(margin->noteCardFrame(seven, false, nullptr, button), NSRect(73, 40, 206, five + 57 + 10));
  EXPECT_EQ(margin->noteCardFrame(seven, true, nullptr, button).height(), five + 57 + 10 + 20);
  const CGFloat one = height(NSAttributedString("1", {{NSAttributedString::Key::font, NSFont::systemFont(13)}}), 142, 5);
  EXPECT_EQ(margin->noteCardFrame("1", false, nullptr, button).height(), one + 57);
}

// Every card's and button's frame by note id.
std::map<std::int32_t, std::pair<NSRect, NSRect>> framesOf(const GutterViewController& margin)
{
  std::map<std::int32_t, std::pair<NSRect, NSRect>> frames;
  for (const auto& [itemKey, entry] : margin.buttonMap())
    frames[itemKey.id] = {entry.button->frame(), entry.cardVC->view()->frame()};
  return frames;
}

TEST_F(MarginTest, CardsAreMeasuredAsTheirTextAtEveryWidthAndAfterEveryChange)
{
  const std::string prose = "The tide comes in twice a day, and the pools it leaves behind hold the small life of "
                            "the shore: anemones, crabs and the quick grey fish that wait for the sea to return.";
  const std::vector<Note> notes{{7, 40, "One line"},
                                {8, 60, "Shared and wrapping over a line or two", 0, true},
                                {9, 300, prose},
                                {10, 320, "1\n2\n3\n4\n5"},
                                {11, 330, "1\n2\n3\n4\n5\n6"},
                                {12, 560, "Crowded one"},
                                {13, 570, prose + " " + prose},
                                {14, 700, "Next page", 1}};
  const std::vector<JQContentPoiPageBoundary> pages{{0, 0, 600, false}, {1, 600, 1400, true}};
  // The card as its note measures with the separate measures: the five-line cap (all
  // lines once "more" shows), under its top line or the "Shared by" line, with the room
  // around the body.
  const auto expectedHeight = [](const GutterTextViewController& card, CGFloat width) {
    const auto value = card.noteTextField()->attributedStringValue();
    const CGFloat textWidth = width - 64;
    const long lines = numberOfLines(value, textWidth);
    const CGFloat text = height(value, textWidth, lines > 5 && card.moreShowing() ? 0 : 5);
    return (card.noteIsMine() ? 16 : 36) + 16 + text + 30;
  };
  // A margin that lays the notes out once, fresh, at the width.
  const auto freshFrames = [&](CGFloat width) {
    auto fresh = std::dynamic_pointer_cast<GutterViewController>(
        make<NSStoryboard>("Gutter")->instantiateController("GutterViewController"));
    fresh->loadViewIfNeeded();
    const auto freshWindow = make<NSWindow>(NSRect{0, 0, 434, 700});
    fresh->view()->setFrame({0, 0, 434, 700});
    freshWindow->setContentView(fresh->view());
    fresh->populate(nullptr, book, nullptr, highlighters);
    const auto freshPoints = std::make_shared<ScriptedPoints>();
    fresh->observePointsOfInterest(freshPoints);
    fresh->setExpanded(true, width);
    fresh->finishExpandCollapse(true);
    freshPoints->callback->heightChanged(2000);
    freshPoints->callback->reloaded(pointsOf(notes), collectionOf(notes), {}, nullptr, pages);
    return framesOf(*fresh);
  };

  report(notes, pages, 2000);
  expand(300);
  for (const CGFloat width : {300.0, 350.0, 434.0, 360.0, 300.0}) {
    margin->updateWidth(width);
    const CGFloat noteWidth = width - 94;
    for (const auto& note : notes) {
      const auto card = cardOf(note.id);
      EXPECT_EQ(card->view()->frame().height(), expectedHeight(*card, noteWidth)) << note.id << " at " << width;
    }
    EXPECT_EQ(framesOf(*margin), freshFrames(width)) << "tops and heights as a fresh layout at " << width;
    const auto before = framesOf(*margin);
    report(notes, pages, 2000);
    EXPECT_EQ(framesOf(*margin), before) << "an unchanged reload keeps every frame at " << width;
  }

  // A changed note, "more" and a new configuration are measured again.
  auto changed = notes;
  changed[0].text = prose;
  report(changed, pages, 2000);
  EXPECT_EQ(cardOf(7)->view()->frame().height(), expectedHeight(*cardOf(7), 206));
  EXPECT_GT(cardOf(7)->view()->frame().height(), 30 + 32 + 20) << "more than one line now";
  cardOf(11)->toggleMore();
  report(changed, pages, 2000);
  EXPECT_TRUE(cardOf(11)->moreShowing());
  EXPECT_EQ(cardOf(11)->view()->frame().height(), expectedHeight(*cardOf(11), 206));
  report({});
  report(changed, pages, 2000);
  for (const auto& note : changed)
    EXPECT_EQ(cardOf(note.id)->view()->frame().height(), expectedHeight(*cardOf(note.id), 206)) << note.id;
}

TEST_F(MarginTest, RightToLeftPutsButtonsAtTheRightAndCardsLeftOfThem)
{
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  const CGFloat right = margin->gutter()->bounds().maxX();
  const NSRect button = margin->buttonFrame(40.4);
  EXPECT_EQ(button, NSRect(std::round(right - 22 - 36), 40, 36, 36));
  EXPECT_EQ(margin->noteCardFrame("x", false, nullptr, button).minX(), button.minX() - 15 - 206);
  NSPlatformSettings::shared().setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::leftToRight);
  EXPECT_EQ(margin->buttonFrame(40.5).minY(), 41) << "halves round away from zero";
}

TEST_F(MarginTest, NoPointsOfInterestShowTheNullTextOnlyWhileExpanded)
{
  report({});
  EXPECT_TRUE(margin->nullLabel()->isHidden());
  EXPECT_EQ(margin->nullLabelLeadingConstraint()->constant(), 0);
  expand();
  report({});
  EXPECT_FALSE(margin->nullLabel()->isHidden());
  EXPECT_EQ(margin->nullLabelLeadingConstraint()->constant(), 85);
  EXPECT_EQ(margin->nullLabelTrailingConstraint()->constant(), 85);
  // The hint wraps within the margin and shows whole.
  margin->view()->layoutSubtreeIfNeeded();
  const auto label = margin->nullLabel();
  const NSRect frame = label->frame();
  const CGFloat needed = height(label->attributedStringValue(), frame.width(), 0);
  EXPECT_LE(frame.maxX(), margin->view()->bounds().width());
  EXPECT_GT(needed, 2 * NSFont::systemFont(13)->pointSize()) << "more than one line at this width";
  EXPECT_GE(frame.height() + 0.5, needed) << "every line inside the label";
}

TEST_F(MarginTest, NotesWithoutTheirHighlighterKeepAButtonAndAnUnconfiguredCard)
{
  const auto stale = collectionOf({{8, 300, "Other"}});
  points->callback->heightChanged(2000);
  points->callback->reloaded({JQContentPoiNote(100, JQHighlightToken(7), "#f4ed75", "#837900", false, 0)}, stale, {},
                             nullptr, {});
  ASSERT_TRUE(buttonOf(7));
  EXPECT_EQ(buttonY(7), 100);
  EXPECT_FALSE(cardOf(7)->highlightItem()) << "nothing to show in the card";
}

TEST_F(MarginTest, AReportAfterTheMarginIsGoneIsIgnored)
{
  const auto callback = points->callback;
  margin.reset();
  window.reset();
  callback->heightChanged(1000);
  callback->reloaded(pointsOf({{7, 100, "a"}}), collectionOf({{7, 100, "a"}}), {}, nullptr, {pageZero, pageOne});
  callback->scrolled(40);
  SUCCEED();
}

} // namespace
