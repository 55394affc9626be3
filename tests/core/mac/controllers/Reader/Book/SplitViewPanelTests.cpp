#include "SplitViewFixture.h"

#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <algorithm>

namespace {

bool isChild(const NSViewController& parent, const std::shared_ptr<NSViewController>& child)
{
  const auto& kids = parent.children();
  return std::find(kids.begin(), kids.end(), child) != kids.end();
}

TEST_F(SplitViewTest, ADetailsPanelSlidesOpenAndClosedInAThirdOfASecond)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto search = std::make_shared<TestPanel>();

  split->showInDetailsPanel(search, "Search", true);
  EXPECT_EQ(host->notices, std::vector<std::string>{"begin"});
  EXPECT_TRUE(isChild(*host, search));
  advance(0.15);
  EXPECT_EQ(split->dividerThickness(), 0) << "dividers take no room while panels slide";
  EXPECT_GT(rightWidth(*split), 150);
  EXPECT_LT(rightWidth(*split), 380);
  advance(0.2);
  EXPECT_EQ(split->dividerThickness(), 3);
  EXPECT_EQ(rightWidth(*split), 434);
  EXPECT_EQ(leftWidth(*split), 85);
  EXPECT_EQ(split->detailsPanelVisible.value(), std::optional<bool>(true));
  EXPECT_EQ(host->notices, (std::vector<std::string>{"begin", "end soon"}));
  EXPECT_EQ(split->panes().rightPanelBox->accessibilityLabel(), std::optional<std::string>("Search Panel"));

  split->showInDetailsPanel(nullptr, "", true);
  advance(0.35);
  EXPECT_EQ(rightWidth(*split), 85);
  EXPECT_FALSE(isChild(*host, search)) << "the closed panel leaves the host";
  EXPECT_EQ(split->currentDetailsPanelViewController(), nullptr);
  EXPECT_EQ(split->detailsPanelVisible.value(), std::optional<bool>(false));
}

TEST_F(SplitViewTest, SearchPressedTwiceWithinTheSlideKeepsThePanelJustReopened)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto margin = attachMargin(host);
  auto search = std::make_shared<TestPanel>();
  split->showInDetailsPanel(search, "Search", false);

  split->showInDetailsPanel(nullptr, "", true);
  advance(0.1);
  split->showInDetailsPanel(search, "Search", true);
  advance(1);
  EXPECT_EQ(split->currentDetailsPanelViewController(), search);
  EXPECT_TRUE(isChild(*host, search));
  EXPECT_EQ(search->view()->superview(), split->panes().rightMovableView);
  EXPECT_EQ(rightWidth(*split), 434);
  EXPECT_FALSE(split->gutterVisible());
  const auto begins = std::count(host->notices.begin(), host->notices.end(), "begin");
  const auto ends = std::count(host->notices.begin(), host->notices.end(), "end soon");
  EXPECT_EQ(ends, begins) << "every request ends its animated resize, the overtaken close too";
}

TEST_F(SplitViewTest, TheMarginTakesAnEmptySlotCollapsedAndItsButtonExpandsAndCollapsesIt)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto margin = attachMargin(host);
  EXPECT_EQ(split->currentDetailsPanelViewController(), margin) << "an empty slot takes the margin";
  EXPECT_TRUE(split->gutterVisible());
  EXPECT_EQ(rightWidth(*split), 85) << "collapsed, without animation";
  EXPECT_EQ(split->panes().rightMovableTrailingConstraint->constant(), 85 - 434)
      << "only the margin's strip is in view";
  EXPECT_FALSE(split->panes().rightMovableView->isHidden());
  auto button = split->gutterDisclosureButton();
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isHidden());
  EXPECT_EQ(button->toolTip(), std::optional<std::string>("Margin notes, Collapsed, click to expand"));
  EXPECT_EQ(button->accessibilityLabel(), std::optional<std::string>("Margin notes toggle"));

  button->performClick({});
  advance(0.35);
  EXPECT_EQ(rightWidth(*split), 434);
  EXPECT_TRUE(split->gutterExpanded());
  EXPECT_EQ(button->angle(), DisclosureButton::expandedAngle);
  EXPECT_TRUE(bookState->getBool("gutterExpandedKey", false));
  EXPECT_TRUE(margin->rightGutterExpanded());
  EXPECT_EQ(margin->expandedGutterWidth(), 434) << "the margin was expanded to the pane's width";

  button->performClick({});
  advance(0.35);
  EXPECT_EQ(rightWidth(*split), 85);
  EXPECT_EQ(button->angle(), DisclosureButton::collapsedAngle);
  EXPECT_FALSE(bookState->getBool("gutterExpandedKey", true));
  EXPECT_NE(window->firstResponder(), button);
  advance(0.5);
  EXPECT_EQ(window->firstResponder(), button) << "focus returns to the button 0.5 s later";

  auto again = openHost(1200);
  auto marginAgain = attachMargin(again);
  EXPECT_FALSE(again->isGutterExpanded());
}

TEST_F(SplitViewTest, ClosingSearchLeavesTheMarginAsItWas)
{
  for (const bool expanded : {true, false}) {
    SCOPED_TRACE(expanded ? "expanded margin" : "collapsed margin");
    bookState->setBool(false, "gutterExpandedKey");
    auto host = openHost(1200);
    auto split = host->splitView();
    auto margin = attachMargin(host);
    if (expanded) {
      split->showGutter(false);
      advance(0.35);
    }
    auto search = std::make_shared<TestPanel>();
    split->showInDetailsPanel(search, "Search", true);
    advance(0.35);
    EXPECT_EQ(rightWidth(*split), 434);

    split->toggleGutterExpanded(nullptr);
    advance(0.35);
    EXPECT_EQ(split->currentDetailsPanelViewController(), search) << "toggling under search does nothing";
    EXPECT_EQ(split->gutterExpanded(), expanded);

    split->showInDetailsPanel(nullptr, "", true);
    advance(0.35);
    EXPECT_EQ(split->currentDetailsPanelViewController(), margin);
    EXPECT_FALSE(isChild(*host, search));
    EXPECT_TRUE(split->gutterVisible());
    EXPECT_EQ(rightWidth(*split), expanded ? 434 : 85);
  }
}

TEST_F(SplitViewTest, TheIndexPanelIsInstalledAtItsWidthAndItsToggleAnnouncesWhatResulted)
{
  bookState->setTocWidth(500);
  auto host = openHost(1200);
  auto split = host->splitView();
  auto toc = std::make_shared<TestIndexPanel>();
  split->setIndexPanel(toc, "Contents", true);
  EXPECT_EQ(leftWidth(*split), 500);
  EXPECT_TRUE(isChild(*host, toc));
  EXPECT_EQ(toc->view()->superview(), split->panes().leftMovableView);
  EXPECT_EQ(toc->shown, std::vector<bool>{true});
  EXPECT_EQ(split->panes().leftPanelBox->accessibilityLabel(), std::optional<std::string>("Contents Panel"));
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Opening the Contents Panel"});

  split->toggleIndexPanel(false, true);
  advance(0.35);
  EXPECT_EQ(leftWidth(*split), 85);
  EXPECT_EQ(toc->shown.back(), false);

  // No room beside an open details panel: the panel stays closed and is heard so.
  split->setFrameSize({700, 800});
  split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", false);
  AnnouncementLog::clear();
  split->toggleIndexPanel(true, false);
  EXPECT_EQ(split->indexPanelVisible.value(), std::optional<bool>(false));
  EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Closed Panel"});
}

TEST_F(SplitViewTest, RightToLeftPutsTheDetailsPanelOnTheLeftAndSwapsThePair)
{
  auto host = openHost(1200, 800, true);
  auto split = host->splitView();
  ASSERT_TRUE(split->isRtoL());
  auto toc = std::make_shared<TestIndexPanel>();
  split->setIndexPanel(toc, "Contents", true);
  split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", false);
  EXPECT_EQ(toc->view()->superview(), split->panes().rightMovableView);
  EXPECT_EQ(leftWidth(*split), 426) << "the details panel, on the left";
  EXPECT_EQ(rightWidth(*split), 426);
  EXPECT_EQ(split->panes().leftPanelBox->accessibilityLabel(), std::optional<std::string>("Search Panel"));
  EXPECT_EQ(split->detailsPanelOuterView(), split->panes().leftPanelOuterView);
  EXPECT_EQ(split->splittersState.value().first, BasicSplitView::SplitterSizability::shrink)
      << "the pair is (index, details)";
}

TEST_F(SplitViewTest, FittingToTheWindowClosesTheIndexPanelBelowNinehundredPoints)
{
  for (const CGFloat width : {899.0, 900.0}) {
    SCOPED_TRACE(width);
    auto host = openHost(1300);
    auto split = host->splitView();
    auto toc = std::make_shared<TestIndexPanel>();
    split->setIndexPanel(toc, "Contents", true);
    // The window narrows while the details panel slides open, so no layout pass has
    // refitted the panels yet.
    split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", true);
    advance(0.1);
    split->setFrameSize({width, 800});
    AnnouncementLog::clear();
    split->fitPanelsToWidth();
    if (width < 900) {
      EXPECT_EQ(split->indexPanelVisible.value(), std::optional<bool>(false));
      EXPECT_EQ(AnnouncementLog::announcements(), std::vector<std::string>{"Closed Panel"});
    } else {
      EXPECT_EQ(split->indexPanelVisible.value(), std::optional<bool>(true));
      EXPECT_TRUE(AnnouncementLog::announcements().empty());
    }
    advance(1);
  }
}

TEST_F(SplitViewTest, DividerLimitsFollowTheOpenPanels)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  EXPECT_EQ(split->splitViewConstrainMaxCoordinate(*split, 500, 0), 85) << "a closed side cannot be dragged open";
  EXPECT_EQ(split->splitViewEffectiveRect(*split, {85, 0, 3, 800}, {85, 0, 3, 800}, 0), NSZeroRect);

  bookState->setTocWidth(300);
  split->restorePanelSizes();
  auto toc = std::make_shared<TestIndexPanel>();
  split->setIndexPanel(toc, "Contents", true);
  split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", false);
  EXPECT_EQ(split->splitViewConstrainMaxCoordinate(*split, 500, 0), 418);
  EXPECT_NE(split->splitViewEffectiveRect(*split, {300, 0, 3, 800}, {300, 0, 3, 800}, 0), NSZeroRect);

  auto wide = openHost(2000);
  auto wideSplit = wide->splitView();
  bookState->setTocWidth(300);
  wideSplit->restorePanelSizes();
  wideSplit->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
  EXPECT_EQ(wideSplit->splitViewConstrainMinCoordinate(*wideSplit, 0, 1), 1121);
}

TEST_F(SplitViewTest, KeyboardResizingRefusesWhatTheLimitsForbid)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  EXPECT_FALSE(split->moveDivider(true, false, 10)) << "a closed panel cannot be opened a step at a time";
  split->setIndexPanel(std::make_shared<TestIndexPanel>(), "Contents", true);
  EXPECT_TRUE(split->moveDivider(true, false, 10));
  EXPECT_EQ(leftWidth(*split), 444);
  EXPECT_TRUE(split->moveDivider(true, true, 10));
  EXPECT_EQ(leftWidth(*split), 434);

  split->showInDetailsPanel(std::make_shared<TestPanel>(), "Search", false);
  ASSERT_EQ(split->splittersState.value().first, BasicSplitView::SplitterSizability::shrink);
  EXPECT_FALSE(split->moveDivider(true, false, 10)) << "a side that may only shrink cannot grow";
  EXPECT_TRUE(split->moveDivider(true, true, 10));
}

} // namespace

namespace {

TEST_F(SplitViewTest, TheBookGoesInTheCentreAndTearDownTakesEveryPanelFromTheHost)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto book = std::make_shared<TestPanel>();
  split->presentInCenterPanel(book);
  split->presentInCenterPanel(book);
  EXPECT_EQ(book->view()->superview(), split->panes().centerPanel);
  EXPECT_EQ(std::count(host->children().begin(), host->children().end(), book), 1) << "a child once";

  auto toc = std::make_shared<TestIndexPanel>();
  auto search = std::make_shared<TestPanel>();
  split->setIndexPanel(toc, "Contents", false);
  split->showInDetailsPanel(search, "Search", false);
  EXPECT_EQ(host->children().size(), 3u);
  split->removePanelViewControllers();
  EXPECT_TRUE(host->children().empty());
  EXPECT_EQ(book->view()->superview(), nullptr);

  host->removeChildPanel(search);
  EXPECT_TRUE(host->children().empty()) << "a stranger is left alone";
}

TEST_F(SplitViewTest, AccessibilityRolesCanBeHiddenWhileTheOverlayShows)
{
  auto host = openHost(1200);
  auto split = host->splitView();
  auto margin = attachMargin(host);
  split->setAccessibilityRolesHidden(true);
  EXPECT_EQ(split->accessibilityRole(), "");
  EXPECT_EQ(split->gutterDisclosureButton()->accessibilityRole(), "");
  split->setAccessibilityRolesHidden(false);
  EXPECT_EQ(split->accessibilityRole(), NSAccessibilitySplitGroupRole);
  EXPECT_EQ(split->gutterDisclosureButton()->accessibilityRole(), NSAccessibilityDisclosureTriangleRole);
}

} // namespace
