#include "SplitViewFixture.h"

#include <optional>
#include <utility>

namespace {

using Sizability = BasicSplitView::SplitterSizability;
using Pair = std::pair<CGFloat, CGFloat>;

TEST_F(SplitViewTest, FittingKeepsTheBookAtItsMinimumAndStopsEachSideAtTheNarrowestOpenPanel)
{
  struct Case {
    CGFloat width, index, details;
    std::optional<Pair> fitted;
  };
  const Case cases[] = {
      {1000, 85, 434, Pair{85, 434}},   // centre 475
      {1000, 434, 434, Pair{326, 326}}, // both give 108
      {1000, 600, 300, Pair{352, 300}}, // only the index is above 300
      {1000, 700, 310, Pair{352, 300}}, // the details stop at 300, the index gives the rest
      {1000, 310, 700, Pair{300, 352}},
      {1000, 50, 200, Pair{85, 300}},   // below 85 is closed, an open panel at least 300
      {900, 434, 434, std::nullopt},    // needs 948
      {733, 85, 434, Pair{85, 300}},    // exactly the minimum layout
      {732, 85, 434, std::nullopt},
  };
  auto host = openHost(1000);
  auto split = host->splitView();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.index << " " << c.details);
    split->setFrameSize({c.width, 800});
    EXPECT_EQ(split->fittedPanelWidths(c.index, c.details), c.fitted);
  }
}

TEST_F(SplitViewTest, ASidesSizabilityFollowsItsWidthAndTheBooksRoom)
{
  struct Case {
    CGFloat width, center;
    Sizability expected;
  };
  const Case cases[] = {
      {85, 400, Sizability::none},  {300, 400, Sizability::grow},   {300, 342, Sizability::none},
      {500, 400, Sizability::both}, {500, 300, Sizability::shrink}, {876, 400, Sizability::shrink},
      {86, 343, Sizability::grow},  {875, 343, Sizability::both},
  };
  auto host = openHost();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " centre " << c.center);
    EXPECT_EQ(host->splitView()->sizability(c.width, c.center), c.expected);
  }
}

TEST_F(SplitViewTest, SavedWidthsComeBackWithinTheLimits)
{
  const std::pair<double, CGFloat> cases[] = {{50, 434}, {200, 300}, {1000, 876}, {500, 500}, {85, 434}};
  for (const auto& [saved, restored] : cases) {
    SCOPED_TRACE(saved);
    bookState->setTocWidth(saved);
    bookState->setPanelWidth(saved);
    auto split = openHost()->splitView();
    EXPECT_EQ(split->lastIndexPanelVisibleSize(), restored);
    EXPECT_EQ(split->lastDetailsPanelVisibleSize(), restored);
  }
}

TEST_F(SplitViewTest, KeyboardStepsStopAtTheLimitsUnlessTheyAreSinglePoints)
{
  struct Case {
    bool growing;
    CGFloat step, width, expected;
  };
  const Case cases[] = {
      {true, 10, 870, 876}, {false, 10, 305, 300}, {true, 1, 876, 877},  {false, 1, 300, 299},
      {true, 10, 500, 510}, {false, 10, 500, 490}, {true, 10, 880, 890}, {false, 10, 295, 285},
  };
  auto split = openHost()->splitView();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.growing ? " +" : " -") << c.step);
    EXPECT_EQ(split->steppedPanelWidth(c.growing, c.step, c.width, c.growing ? c.step : -c.step), c.expected);
  }
}

TEST_F(SplitViewTest, AFreshSplitViewStartsClosedWithNothingToResize)
{
  auto split = openHost(1000)->splitView();
  EXPECT_EQ(split->splittersState.value(), (BasicSplitView::Sizabilities{Sizability::none, Sizability::none}));
  EXPECT_EQ(split->indexPanelVisible.value(), std::nullopt);
  EXPECT_EQ(split->detailsPanelVisible.value(), std::nullopt);
  EXPECT_EQ(leftWidth(*split), 85);
  EXPECT_EQ(rightWidth(*split), 85);
  EXPECT_TRUE(split->savePanelSizes());
  EXPECT_EQ(split->dividerThickness(), 3);

  split->setRightDividerPosition(0);
  EXPECT_EQ(split->panes().rightPanelOuterView->frame().minX(), 1000) << "the second divider at 997";
}

TEST_F(SplitViewTest, EveryWidthChangeCallsItsCompletionOnceEvenWhenNothingFits)
{
  auto split = openHost(600)->splitView();
  int completions = 0;
  split->changePanelWidths(true, true, [&] { ++completions; }, 434, 434);
  advance(1);
  EXPECT_EQ(completions, 1) << "600 points hold no open panel beside the book";

  split->setFrameSize({1200, 800});
  split->changePanelWidths(true, false, [&] { ++completions; }, 85, 85);
  EXPECT_EQ(completions, 2) << "nothing to change";
}

} // namespace
