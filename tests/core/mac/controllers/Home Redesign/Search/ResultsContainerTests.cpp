// The results container: its tab bar, the tab it opens on, and the page height of an
// empty tab; the top alignment of the title cards.
#include "LibrarySearchScreens.h"

#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/PartialSearchResultsNullViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultTabViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsContainerViewController.h"
#include "core/mac/controllers/Home Redesign/Search/TopAlignedFlowLayout.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/MainScheduler.h"

#include <gtest/gtest.h>

namespace {

void settleResults() { VirtualScheduler::current().runUntilIdle(); }

std::shared_ptr<NSViewController> plainScreen()
{
  auto screen = make<NSViewController>();
  screen->setView(make<BasicView>(NSRect{0, 0, 400, 300}));
  return screen;
}

struct Container {
  Container()
  {
    container = librarySearchScreen<ResultsContainerViewController>();
    page = librarySearchScreen<HomeSearchViewController>();
    container->view()->setFrame({0, 0, 400, 300});
  }
  std::shared_ptr<ResultsContainerViewController> container;
  std::shared_ptr<HomeSearchViewController> page;
};

// A tab of a fixed width, to place tabs by number.
class FixedWidthTab : public ResultTabViewController {
public:
  using ResultTabViewController::ResultTabViewController;
  CGFloat tabWidth() const override { return tabIndex() == 1 ? 60 : 80; }
};

} // namespace

TEST(ResultsContainer, OpensOnBookContentWhenAskedAndSaysWhichTabIsSelected)
{
  Container c;
  const auto titles = plainScreen();
  const auto content = plainScreen();
  c.container->populate({"Titles", "Book Content"}, {titles, content}, true, c.page);
  settleResults();
  EXPECT_EQ(c.container->currentPresentedViewController(), content);
  EXPECT_EQ(c.container->tabContainerBox()->accessibilityLabel(), "Tab bar, 2 tabs");
  const auto& tabs = c.container->tabs();
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[1]->button()->toolTip(), "Tab 2 of 2, selected");
  EXPECT_EQ(tabs[0]->button()->toolTip(), "Tab 1 of 2, not selected");
  EXPECT_FALSE(tabs[1]->bottomLine()->isHidden());
  EXPECT_TRUE(tabs[0]->bottomLine()->isHidden());
  EXPECT_EQ(tabs[0]->button()->accessibilityLabel(), "Titles");

  tabs[0]->button()->performClick({});
  settleResults();
  EXPECT_EQ(c.container->currentPresentedViewController(), titles);
  EXPECT_EQ(tabs[0]->button()->toolTip(), "Tab 1 of 2, selected");
  tabs[0]->button()->performClick({});
  settleResults();
  EXPECT_EQ(c.container->currentPresentedViewController(), titles) << "the presented tab again stays";
  EXPECT_FALSE(tabs[0]->bottomLine()->isHidden());
}

TEST(ResultsContainer, OneTabOpensOnItAndIgnoresTheMissingSecond)
{
  Container c;
  const auto only = plainScreen();
  c.container->populate({"Titles"}, {only}, true, c.page);
  settleResults();
  EXPECT_EQ(c.container->currentPresentedViewController(), only);
  c.container->selectTab(ResultsTabs::Content);
  EXPECT_EQ(c.container->currentPresentedViewController(), only);

  c.container->populate({"Titles", "Book Content"}, {only}, false, c.page);
  EXPECT_EQ(c.container->tabs().size(), 1u) << "lists of different lengths change nothing";
}

TEST(ResultsContainer, AnEmptyTabScreenSetsThePageHeightAndAListLeavesIt)
{
  Container c;
  const auto empty = librarySearchScreen<PartialSearchResultsNullViewController>();
  empty->configure(ResultsTabs::Titles, "river");
  const auto list = plainScreen();
  c.page->contentViewHeightConstraint()->setConstant(1000);
  c.container->populate({"Titles", "Book Content"}, {empty, list}, true, c.page);
  settleResults();
  EXPECT_EQ(c.page->contentViewHeightConstraint()->constant(), 1000) << "the list sets its own height";
  c.container->selectTab(ResultsTabs::Titles);
  settleResults();
  EXPECT_EQ(c.page->contentViewHeightConstraint()->constant(), 278);
}

TEST(ResultsContainer, RightToLeftTabsStartAtTheRightEdge)
{
  registerLibrarySearchScenes();
  NSStoryboard::registerScene("LibrarySearch", "ResultTabViewController",
                              [] { return make<FixedWidthTab>(NSCoder{}); });
  const auto container = instantiateControllerOrFail<ResultsContainerViewController>(*make<NSStoryboard>("LibrarySearch"));
  container->loadViewIfNeeded();
  container->theView()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::rightToLeft);
  container->tabContainerBoxView()->setFrame({0, 0, 400, 40});
  container->populate({"Titles", "Book Content"}, {plainScreen(), plainScreen()}, false, nullptr);
  settleResults();
  container->tabContainerBoxView()->setFrame({0, 0, 400, 40});
  container->layoutTabs();
  const auto& tabs = container->tabs();
  EXPECT_EQ(tabs[0]->view()->frame().minX(), 321);
  EXPECT_EQ(tabs[1]->view()->frame().minX(), 217);
  EXPECT_EQ(tabs[0]->view()->frame().minY(), 3);

  container->theView()->setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection::leftToRight);
  container->layoutTabs();
  EXPECT_EQ(tabs[0]->view()->frame().minX(), 19);
  EXPECT_EQ(tabs[1]->view()->frame().minX(), 19 + 60 + 24);
  registerLibrarySearchScenes();
}

TEST(TopAlignedFlowLayout, LinesEveryRowUpAlongItsTopEdge)
{
  const auto at = [](CGFloat x, CGFloat y) {
    auto attributes = std::make_shared<NSCollectionViewLayoutAttributes>();
    attributes->setFrame({x, y, 40, 100});
    return attributes;
  };
  struct Case {
    const char* name;
    std::vector<NSPoint> in;
    std::vector<CGFloat> tops;
  };
  const Case cases[] = {
      {"two rows", {{10, 20}, {60, 12}, {110, 30}, {10, 200}, {60, 190}}, {12, 12, 12, 190, 190}},
      {"the last element is the tallest of the last row", {{10, 20}, {10, 200}, {60, 210}, {110, 180}},
       {20, 180, 180, 180}},
      {"a left edge at exactly 50 stays in the row", {{10, 20}, {50, 5}}, {5, 5}},
      {"a lone element keeps its place", {{10, 33}}, {33}},
      {"a last element alone in its row", {{10, 20}, {60, 10}, {10, 150}}, {10, 10, 150}},
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> attributes;
    for (const auto& point : c.in)
      attributes.push_back(at(point.x, point.y));
    TopAlignedFlowLayout::alignRowTops(attributes);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      EXPECT_EQ(attributes[i]->frame().minY(), c.tops[i]) << c.name << ", element " << i;
      EXPECT_EQ(attributes[i]->frame().minX(), c.in[i].x) << c.name;
    }
  }
  std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> none;
  TopAlignedFlowLayout::alignRowTops(none);
  EXPECT_TRUE(none.empty());
}
