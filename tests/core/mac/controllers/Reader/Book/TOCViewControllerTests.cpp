#include "TOCTestBooks.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/buttons/DimmableButton.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/buttons/TOCButton.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace toc_view_controller_tests {

namespace {

using Rows = std::vector<std::string>;

// Front matter, then two chapters with sections, the second one deeper.
std::vector<TocNode> anatomy()
{
  return {
      {"Cover", 0, {}, "i", BookNavigation::frontMatter},
      {"Muscles", 100, {{"Fibres", 120, {}, "13"}, {"Tendons", 200, {}, "14"}}, "12"},
      {"Bones", 300, {{"Skull", 300, {}, "20"}, {"Spine", 400, {{"Vertebrae", 420, {}, "22"}}, "21"}}, "20"},
      {"Index", 900, {}, "99", BookNavigation::backMatter},
  };
}

std::shared_ptr<NSFont> fontOf(const NSAttributedString::Attributes& attributes)
{
  return std::any_cast<std::shared_ptr<NSFont>>(attributes.at(NSAttributedString::Key::font));
}

TEST(TOCPanelBuilding, TheTitleEntryAndTheShownEntriesOfEachKindOfTable)
{
  struct Case {
    const char* what;
    std::vector<TocNode> top;
    Rows rows;
    std::optional<std::int64_t> titleAt;
    bool noTOC;
  };
  const std::vector<Case> cases{
      {"a single leaf is the title", {{"Title Page", 5, {}, "", BookNavigation::frontMatter}}, {}, 5, true},
      {"no entries", {}, {}, std::nullopt, true},
      {"front matter is the title", anatomy(), {"Muscles@1", "Bones@1", "Index@1"}, 0, false},
      {"a first entry with children is shown",
       {{"Part", 0, {{"One", 10}}}, {"Two", 20}},
       {"Part@1", "Two@1"},
       std::nullopt,
       false},
      {"a first chapter is shown",
       {{"One", 0, {}, "", BookNavigation::chapter}, {"Two", 20}},
       {"One@1", "Two@1"},
       std::nullopt,
       false},
      {"a first part is shown",
       {{"One", 0, {}, "", BookNavigation::part}, {"Two", 20}},
       {"One@1", "Two@1"},
       std::nullopt,
       false},
      {"a first leaf without a target stays in the list",
       {{"Dedication", std::nullopt, {}, "", BookNavigation::frontMatter}, {"Two", 20, {}, "", 1}},
       {"Dedication@1", "Two@1"},
       std::nullopt,
       false},
  };
  for (const auto& c : cases) {
    TOCPanel panel;
    panel.deliver(tocRoot(c.top));
    EXPECT_EQ(panel.rows(), c.rows) << c.what;
    EXPECT_EQ(panel.controller->titleLocation(), c.titleAt ? std::optional(tocAt(*c.titleAt)) : std::nullopt) << c.what;
    EXPECT_EQ(panel.controller->noTOCLabel()->isHidden(), !c.noTOC) << c.what;
    EXPECT_EQ(panel.controller->scrollView()->isHidden(), c.noTOC) << c.what;
  }
}

TEST(TOCPanelBuilding, PressingTheCoverOrTheTitleGoesToTheTitleEntryWhenThereIsOne)
{
  TOCPanel single;
  single.deliver(tocRoot({{"Title Page", 5, {}, "", BookNavigation::frontMatter}}));
  single.controller->bookCover()->performClick({});
  single.controller->bookTitle()->takeAction();
  settleToc();
  EXPECT_EQ(single.jumps, (std::vector{tocAt(5), tocAt(5)}));

  TOCPanel parts;
  parts.deliver(tocRoot({{"Part", 0, {{"One", 10}}}}));
  parts.controller->bookCover()->performClick({});
  settleToc();
  EXPECT_TRUE(parts.jumps.empty());
}

TEST(TOCPanelBuilding, SixLevelsKeepFourAndListTheRestAsLeavesOfTheFourth)
{
  TOCPanel panel;
  panel.deliver(
      tocRoot({{"L1", 0, {{"L2", 10, {{"L3", 20, {{"L4", 30, {{"L5a", 40, {{"L6", 50}}}, {"L5b", 60}}}}}}}}}}));
  panel.controller->outlineView()->expandItem(nullptr, true);
  settleToc();
  EXPECT_EQ(panel.rows(), (Rows{"L1@1", "L2@2", "L3@3", "L4@4", "L5a@5", "L6@5", "L5b@5"}));
  std::vector<CGFloat> indents;
  for (long row = 0; row < panel.outline()->numberOfRows(); ++row)
    indents.push_back(panel.cellAt(row)->innerViewLeadingConstraint()->constant());
  EXPECT_EQ(indents, (std::vector<CGFloat>{0, 16, 32, 46, 64, 64, 64}));
}

TEST(TOCPanelMarking, TheReadersEntryIsMarkedAtTheDepthTheOutlineShows)
{
  struct Case {
    const char* what;
    std::int64_t location;
    bool expand;
    Rows rows;
  };
  const std::vector<Case> cases{
      {"the start of a chapter marks the chapter", 300, true, {"Muscles@1", "Bones@1*", "Index@1"}},
      {"inside a closed chapter, opened down to the entry",
       410,
       true,
       {"Muscles@1", "Bones@1", "Skull@2", "Spine@2*", "Vertebrae@3", "Index@1"}},
      {"inside a closed chapter, kept closed", 410, false, {"Muscles@1", "Bones@1*", "Index@1"}},
      {"two levels down, opened", 500, true, {"Muscles@1", "Bones@1", "Skull@2", "Spine@2", "Vertebrae@3*", "Index@1"}},
      {"before every entry", 50, true, {"Muscles@1", "Bones@1", "Index@1"}},
  };
  for (const auto& c : cases) {
    TOCPanel panel;
    panel.deliver(tocRoot(anatomy()));
    panel.controller->sync(tocAt(c.location), c.expand);
    settleToc();
    EXPECT_EQ(panel.rows(), c.rows) << c.what;
  }
}

TEST(TOCPanelMarking, ALocationBeforeTheEntriesArriveIsMarkedWithExpansionWhenTheyDo)
{
  TOCPanel panel;
  panel.controller->sync(tocAt(130), false);
  EXPECT_EQ(panel.controller->maybeLocation(), tocAt(130));
  panel.deliver(tocRoot(anatomy()));
  EXPECT_EQ(panel.rows(), (Rows{"Muscles@1", "Fibres@2*", "Tendons@2", "Bones@1", "Index@1"}));

  // A second table of contents is ignored.
  panel.book->tableOfContentsViewModel()->_rootItem.accept(tocRoot({{"Other", 0, {{"A", 1}}}}));
  settleToc();
  EXPECT_EQ(panel.rows(), (Rows{"Muscles@1", "Fibres@2*", "Tendons@2", "Bones@1", "Index@1"}));

  // Leaving the book's entries behind removes the mark.
  panel.controller->sync(tocAt(10), true);
  EXPECT_EQ(panel.controller->markedCurrentPage(), nullptr);
  panel.controller->sync(std::nullopt, true);
  EXPECT_EQ(panel.controller->markedCurrentPage(), nullptr);
}

TEST(TOCPanelMarking, OnlyTheMarkedEntryIsBoldWithItsBar)
{
  TOCPanel panel;
  panel.deliver(tocRoot({{"Preface", std::nullopt, {}, "", 3}, {"Muscles", 100}, {"Notes", std::nullopt}}));
  for (long row = 0; row < panel.outline()->numberOfRows(); ++row)
    EXPECT_TRUE(panel.cellAt(row)->currentPageLine()->isHidden())
        << panel.entryAt(row)->title << ": nothing is marked, entries without a place included";

  panel.controller->sync(tocAt(150), true);
  settleToc();
  for (long row = 0; row < panel.outline()->numberOfRows(); ++row) {
    const bool current = panel.entryAt(row)->title == "Muscles";
    auto cell = panel.cellAt(row);
    auto button = cell->titleButton();
    EXPECT_EQ(!cell->currentPageLine()->isHidden(), current) << panel.entryAt(row)->title;
    EXPECT_EQ(fontOf(button->titleAttributes()), current ? boldSystemFont14() : systemFont14());
    EXPECT_EQ(fontOf(button->pageLabelAttributes()), current ? boldSystemFont12() : systemFont12());
  }
}

TEST(TOCPanelButtons, ExpandAndCollapseFollowWhatTheOutlineShows)
{
  TOCPanel flat;
  flat.deliver(tocRoot({{"One", 0, {}, "", 3}, {"Two", 10}}));
  EXPECT_TRUE(flat.controller->expandButton()->isHidden());
  EXPECT_TRUE(flat.controller->collapseButton()->isHidden());
  EXPECT_TRUE(flat.controller->lineBetweenButtons()->isHidden());
  EXPECT_EQ(flat.controller->lineBelowCoverBottomConstraint()->constant(), 0);

  TOCPanel panel;
  panel.deliver(tocRoot(anatomy()));
  auto expand = panel.controller->expandButton();
  auto collapse = panel.controller->collapseButton();
  auto state = [&] { return std::pair(expand->isEnabled(), collapse->isEnabled()); };
  EXPECT_FALSE(expand->isHidden());
  EXPECT_EQ(panel.controller->lineBelowCoverBottomConstraint()->constant(), 37);
  EXPECT_EQ(state(), std::pair(true, false)) << "all closed";

  panel.outline()->expandItem(panel.entryAt(0));
  EXPECT_EQ(state(), std::pair(true, true)) << "both kinds shown";

  panel.window->makeFirstResponder(expand);
  TestEvents::pressKey(*panel.window, NSKeyCode::space);
  settleToc();
  EXPECT_EQ(panel.rows().size(), 8u);
  EXPECT_EQ(state(), std::pair(false, true)) << "all open";
  EXPECT_EQ(panel.window->firstResponder(), expand) << "the focus stays on Expand";

  panel.window->makeFirstResponder(collapse);
  TestEvents::pressKey(*panel.window, NSKeyCode::space);
  settleToc();
  EXPECT_EQ(panel.rows().size(), 3u);
  EXPECT_EQ(state(), std::pair(true, false));
  EXPECT_EQ(panel.window->firstResponder(), collapse) << "the focus stays on Collapse";
}

TEST(TOCPanelButtons, TogglingAnEntryLogsWhichWayWithTheBooksIdentifier)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  analytics.events.clear();
  TOCPanel panel;
  panel.deliver(tocRoot(anatomy()));
  panel.cellOf("Muscles")->disclosureButton()->performClick({});
  settleToc();
  EXPECT_EQ(panel.rows(), (Rows{"Muscles@1", "Fibres@2", "Tendons@2", "Bones@1", "Index@1"}));
  panel.cellOf("Muscles")->disclosureButton()->performClick({});
  settleToc();
  EXPECT_EQ(panel.rows(), (Rows{"Muscles@1", "Bones@1", "Index@1"}));
  EXPECT_EQ(analytics.events,
            (std::vector<std::string>{"toc_expand zpid=" + tocBookId, "toc_collapse zpid=" + tocBookId}));
}

TEST(TOCPanelHeader, TheTitleFitsFourLinesAndMovesTheLineBelowTheCover)
{
  TOCPanel panel;
  const auto title = panel.controller->bookTitle();
  EXPECT_EQ(panel.controller->bookCover()->accessibilityLabel(), "Book cover for Title of " + tocBookId);
  EXPECT_EQ(title->toolTip(), "Title of " + tocBookId);
  EXPECT_EQ(panel.controller->lineBelowCoverTopConstraint()->constant(), 144);
  EXPECT_EQ(panel.controller->lineBelowCoverTopToCoverConstraint()->constant(), 24);
  EXPECT_EQ(fontOf(title->attributedStringValue().attributes(0)), systemFont18());

  // A title far longer than four lines at 18 points is set at 15, capped at
  // four lines.
  std::string longTitle;
  for (int word = 0; word < 60; ++word)
    longTitle += "Physiology ";
  const CGFloat width = title->frame().width();
  ASSERT_TRUE(TOCViewController::titleExceedsFourLines(longTitle, width));
  EXPECT_FALSE(TOCViewController::titleExceedsFourLines("Anatomy", width));
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "long";
  fields.title = longTitle;
  auto book = std::make_shared<BookViewModel>(
      std::make_shared<MockBook>(true, std::make_shared<JQBookMetadata>(std::move(fields))));
  panel.controller->populateHeader(book);
  EXPECT_EQ(fontOf(title->attributedStringValue().attributes(0)), systemFont15());
  const NSAttributedString shown = title->attributedStringValue();
  EXPECT_EQ(panel.controller->bookTitleHeightConstraint()->constant(), height(shown, width, 4));
  EXPECT_LT(height(shown, width, 4), height(shown, width, 0)) << "capped at four lines";
}

TEST(TOCPanelHeader, ALayoutPassThatChangesNothingSchedulesNoRelayout)
{
  TOCPanel panel;
  auto pass = [&] {
    panel.controller->view()->setNeedsLayout(true);
    panel.window->contentView()->layoutSubtreeIfNeeded();
    return VirtualScheduler::current().pendingCount();
  };
  EXPECT_EQ(pass(), 0u);
  // A narrower panel lays the header out again a second later, and then rests.
  panel.window->setContentSize({300, 700});
  EXPECT_EQ(pass(), 1u);
  settleToc();
  EXPECT_EQ(pass(), 0u);
}

TEST(TOCPanelVisibility, ClosingHidesTheHeaderAndListAndOpeningShowsTheListOnlyWithEntries)
{
  TOCPanel panel;
  panel.deliver(tocRoot(anatomy()));
  panel.controller->panelShown(false);
  EXPECT_TRUE(panel.controller->headerView()->isHidden());
  EXPECT_TRUE(panel.controller->scrollView()->isHidden());
  EXPECT_TRUE(panel.outline()->isHidden());
  panel.controller->panelShown(true);
  EXPECT_FALSE(panel.controller->headerView()->isHidden());
  EXPECT_FALSE(panel.controller->scrollView()->isHidden());
  EXPECT_FALSE(panel.outline()->isHidden());

  TOCPanel empty;
  empty.deliver(tocRoot({}));
  empty.controller->panelShown(false);
  empty.controller->panelShown(true);
  EXPECT_TRUE(empty.outline()->isHidden()) << "the no-TOC text stays instead";
}

TEST(TOCPanelRows, ClickingAnEntryGoesToItAndEntriesWithoutAPlaceGoNowhere)
{
  TOCPanel panel;
  panel.deliver(tocRoot({{"Muscles", 100}, {"Notes", std::nullopt}}));
  panel.cellOf("Muscles")->titleButton()->performClick({});
  panel.cellOf("Notes")->titleButton()->performClick({});
  settleToc();
  EXPECT_EQ(panel.jumps, std::vector{tocAt(100)});
}

TEST(TOCPanelRows, RowHeightsGrowWithTheTitlesLines)
{
  TOCPanel panel;
  std::string longTitle = "A chapter whose title runs on and on over several lines of the panel";
  panel.deliver(tocRoot({{"Short", 0, {}, "", 3}, {longTitle, 10}}));
  auto outline = panel.outline();
  const CGFloat shortHeight = panel.controller->cellHeight(*outline, panel.entryAt(0), 0);
  const CGFloat longHeight = panel.controller->cellHeight(*outline, panel.entryAt(1), 0);
  EXPECT_EQ(shortHeight, 40);
  EXPECT_GT(longHeight, 40);
  EXPECT_EQ(std::fmod(longHeight - 40, 16), 0);
  EXPECT_EQ(outline->rect(1).height() - outline->intercellSpacing().height,
            panel.cellAt(1)->titleButtonHeightConstraint()->constant());
  EXPECT_EQ(panel.cellAt(1)->titleButtonHeightConstraint()->constant(), longHeight) << "the estimate holds";
  EXPECT_EQ(panel.controller->cellHeight(*outline, nullptr, 0), 40) << "no entry";
}

// After Expand, as the rows are drawn at the panel's widths: each row holds its
// title button whole, so no title runs into the row above or below, and no row's
// constraints fight its height.
TEST(TOCPanelRows, ExpandedRowsHoldTheirTitlesAtEveryWidth)
{
  const std::vector<TocNode> parts = {
      {"Part One: Reading the Shore", 100,
       {{"Chapter 1: The Rhythm of the Tide", 110, {{"Why the Water Moves", 120, {}, "2"}, {"Planning a Visit", 130, {}, "2"}}, "2"},
        {"Chapter 2: Zones of Life", 200, {{"The Upper Shore", 210, {}, "3"}}, "3"}},
       "1"},
      {"Part Three: Leaving It as You Found It, with a Title Long Enough for Two Lines or More", 300,
       {{"Chapter 5: Footing", 310, {}, "7"}}, "7"},
      {"Glossary", 900, {}, "9"},
  };
  // The panel takes its width after its rows are made, as the reader's split view gives it.
  for (const CGFloat width : {342.0, 420.0, 260.0}) {
    SCOPED_TRACE(width);
    TOCPanel panel({342, 700});
    panel.deliver(tocRoot(parts));
    panel.controller->sync(tocAt(115), false);
    panel.window->setContentSize({width, 700});
    panel.layout();
    FrameCapture::of(*panel.window);
    panel.controller->expandButton()->performClick({});
    settleToc();
    // Drawing sizes a row's title button to its own width: the rows follow it.
    for (int pass = 0; pass < 2; ++pass) {
      FrameCapture::of(*panel.window);
      panel.layout();
    }
    auto outline = panel.outline();
    ASSERT_EQ(outline->numberOfRows(), 9);
    for (long row = 0; row < outline->numberOfRows(); ++row) {
      SCOPED_TRACE(panel.entryAt(row)->title);
      auto title = panel.cellAt(row)->titleButton();
      const NSRect inOutline = title->convertTo(title->bounds(), outline.get());
      const NSRect rowRect = outline->rect(row);
      EXPECT_GE(inOutline.minY(), rowRect.minY() - 0.5);
      EXPECT_LE(inOutline.maxY(), rowRect.maxY() + 0.5);
      EXPECT_GE(title->frame().height(), title->textBlockHeight()) << "the title's lines fit its button";
    }
  }
}

} // namespace

namespace {

// Where the keyboard is: "title X", "chevron X", or the view's kind outside the list.
std::string focusOf(TOCPanel& panel)
{
  auto responder = panel.window->firstResponder();
  for (long row = 0; row < panel.outline()->numberOfRows(); ++row) {
    auto cell = panel.cellAt(row);
    if (responder == cell->titleButton())
      return "title " + panel.entryAt(row)->title;
    if (responder == cell->disclosureButton())
      return "chevron " + panel.entryAt(row)->title;
  }
  if (responder == panel.controller->collapseButton())
    return "Collapse";
  if (responder == panel.controller->expandButton())
    return "Expand";
  return "outside the list";
}

TEST(TOCPanelKeyboard, TabIntoTheListWalkItAndLeaveItAtBothEnds)
{
  TOCPanel panel;
  panel.deliver(tocRoot({{"Cover", 0, {}, "", BookNavigation::frontMatter},
                         {"Muscles", 100, {{"Fibres", 120}, {"Tendons", 200}}},
                         {"Bones", 300}}));
  auto press = [&](std::uint16_t key, NSEventModifierFlags modifiers = {}) {
    TestEvents::pressKey(*panel.window, key, modifiers);
    settleToc();
    return focusOf(panel);
  };
  panel.window->makeFirstResponder(panel.controller->collapseButton());
  EXPECT_EQ(press(NSKeyCode::tab), "title Muscles") << "Tab enters the list at its first row";
  EXPECT_EQ(press(NSKeyCode::upArrow), "chevron Muscles") << "the arrows select rows";
  EXPECT_EQ(press(NSKeyCode::rightArrow), "chevron Muscles") << "Right opens the chapter";
  EXPECT_EQ(panel.rows(), (Rows{"Muscles@1", "Fibres@2", "Tendons@2", "Bones@1"}));
  EXPECT_EQ(press(NSKeyCode::rightArrow), "title Muscles") << "and then moves to the title";
  EXPECT_EQ(press(NSKeyCode::downArrow), "title Fibres");
  EXPECT_EQ(press(NSKeyCode::downArrow), "title Tendons");
  EXPECT_EQ(press(NSKeyCode::upArrow), "title Fibres");
  EXPECT_EQ(press(NSKeyCode::upArrow), "chevron Muscles");
  EXPECT_EQ(press(NSKeyCode::leftArrow), "chevron Muscles") << "Left closes the chapter";
  EXPECT_EQ(panel.rows(), (Rows{"Muscles@1", "Bones@1"}));
  EXPECT_EQ(press(NSKeyCode::tab), "title Muscles") << "Tab steps through the row";
  EXPECT_EQ(press(NSKeyCode::tab, NSEventModifierFlags::shift), "chevron Muscles");
  EXPECT_EQ(press(NSKeyCode::tab, NSEventModifierFlags::shift), "Expand")
      << "Shift-Tab leaves the list before its first row";

  panel.window->makeFirstResponder(panel.cellOf("Muscles")->titleButton());
  EXPECT_EQ(press(NSKeyCode::downArrow), "title Bones") << "without a selection Down goes to the last row";
  EXPECT_EQ(press(NSKeyCode::tab), "outside the list") << "Tab leaves the list after its last row";
}

} // namespace

}  // namespace toc_view_controller_tests
