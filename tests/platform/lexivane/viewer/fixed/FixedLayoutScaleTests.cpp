#include "platform/lexivane/viewer/fixed/FixedLayoutScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Size = FixedLayoutScale::Size;
using Fit = FixedLayoutScale::Fit;

struct Reported {
  double scale;
  bool isZoomedOut;
  bool operator==(const Reported&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reported& reported)
{
  return out << "(" << reported.scale << ", " << (reported.isZoomedOut ? "zoomed out" : "zoomed in") << ")";
}

struct Recorder {
  std::vector<Reported> reports;
  void attach(FixedLayoutScale& scale)
  {
    scale.setScaleDidChange([this](double value, bool zoomedOut) { reports.push_back({value, zoomedOut}); });
  }
};

TEST(FixedLayoutScale, FitScalesForViewAndPageSizes)
{
  struct Case {
    Size view;
    Size page;
    double width;  // the fit-to-width scale
    double height; // the fit-to-height scale
  };
  const std::vector<Case> cases = {
      {{864, 1296}, {432, 648}, 2.0, 2.0},      // twice the page both ways
      {{1200, 648}, {432, 648}, 1200.0 / 432, 1.0}, // landscape view, portrait page
      {{432, 2000}, {432, 648}, 1.0, 2000.0 / 648},
      {{100, 100}, {1000, 1000}, 0.5, 0.5},     // would be 0.1: the smallest scale
      {{10000, 9000}, {500, 500}, 4.0, 4.0},    // would be 20 and 18: the largest
      {{872, 648}, {864, 648}, 872.0 / 864, 1.0}, // a spread of two pages with a gap
      {{0, 600}, {432, 648}, 1.0, 1.0},         // no view yet
      {{800, 600}, {0, 0}, 1.0, 1.0},           // no page yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view.width << "x" << c.view.height << ", page " << c.page.width
                                    << "x" << c.page.height);
    EXPECT_DOUBLE_EQ(FixedLayoutScale::fitScale(Fit::width, c.view, c.page), c.width);
    EXPECT_DOUBLE_EQ(FixedLayoutScale::fitScale(Fit::height, c.view, c.page), c.height);
  }
}

TEST(FixedLayoutScale, ExplicitScalesAreClamped)
{
  const std::vector<std::pair<double, double>> cases = {
      {0.1, 0.5}, {0.5, 0.5}, {1.25, 1.25}, {4.0, 4.0}, {7.5, 4.0}, {-2, 0.5},
      {std::numeric_limits<double>::quiet_NaN(), 1.0}, {std::numeric_limits<double>::infinity(), 1.0},
  };
  FixedLayoutScale scale;
  scale.setViewSize({800, 600});
  scale.setContentSize({432, 648});
  for (const auto& [asked, expected] : cases) {
    scale.setScale(asked);
    EXPECT_DOUBLE_EQ(scale.scale(), expected) << "asked " << asked;
  }
}

TEST(FixedLayoutScale, FitHoldsAcrossResizesUntilAScaleIsSet)
{
  FixedLayoutScale scale;
  scale.setViewSize({864, 1000});
  scale.setContentSize({432, 648});
  scale.fitToWidth();
  EXPECT_TRUE(scale.isFitToWidth());
  EXPECT_FALSE(scale.isFitToHeight());
  EXPECT_DOUBLE_EQ(scale.scale(), 2.0);

  scale.setViewSize({648, 1000});
  EXPECT_DOUBLE_EQ(scale.scale(), 1.5);
  // A wider page (a spread) refits too.
  scale.setContentSize({872, 648});
  EXPECT_DOUBLE_EQ(scale.scale(), 648.0 / 872);

  scale.fitToHeight();
  EXPECT_TRUE(scale.isFitToHeight());
  EXPECT_FALSE(scale.isFitToWidth());
  EXPECT_DOUBLE_EQ(scale.scale(), 1000.0 / 648);
  scale.setViewSize({648, 1296});
  EXPECT_DOUBLE_EQ(scale.scale(), 2.0);

  // Setting the scale it already has ends the fit: the page keeps its size from now on.
  scale.setScale(scale.scale());
  EXPECT_FALSE(scale.isFitToWidth());
  EXPECT_FALSE(scale.isFitToHeight());
  scale.setViewSize({300, 300});
  EXPECT_DOUBLE_EQ(scale.scale(), 2.0);
}

TEST(FixedLayoutScale, ReportsScaleAndWhetherThePageFitsEntirely)
{
  FixedLayoutScale scale;
  Recorder recorder;
  recorder.attach(scale);
  scale.setViewSize({1200, 648});
  scale.setContentSize({432, 648});
  recorder.reports.clear();

  // Fitted to the height, the whole page shows; fitted to the width it runs off the bottom.
  scale.fitToHeight();
  scale.fitToWidth();
  scale.setScale(0.5);
  scale.setScale(1.0); // exactly the view's height: still whole
  scale.setScale(1.01);
  EXPECT_EQ(recorder.reports, (std::vector<Reported>{
                                  {1.0, true}, {1200.0 / 432, false}, {0.5, true}, {1.0, true}, {1.01, false}}));

  // A resize reports only what it changes.
  recorder.reports.clear();
  scale.fitToHeight();
  scale.setViewSize({1000, 648}); // same height: nothing changes
  scale.setViewSize({1000, 1296});
  scale.setViewSize({400, 1296}); // narrower than the page at scale 2
  EXPECT_EQ(recorder.reports, (std::vector<Reported>{{1.0, true}, {2.0, true}, {2.0, false}}));
  EXPECT_FALSE(scale.isZoomedOut());
}

} // namespace
