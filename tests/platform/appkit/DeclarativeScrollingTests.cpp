// The declarative scroll reader's scrolling and the adaptive lazy grid.
#include "KitTestSupport.h"

#include "platform/appkit/app/AdaptiveGridView.h"
#include "platform/appkit/app/Declarative.h"
#include "platform/appkit/app/ScrollViewProxy.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/layers/CAMediaTimingFunction.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSViewAnimator.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/UUID.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class Flipped : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

// A 300-point-high scroll view over a 2,000-point document with ten 200-point sections.
struct Page {
  explicit Page(bool flipped = true)
  {
    scroll = make<NSScrollView>(NSRect{0, 0, 400, 300});
    document = flipped ? std::static_pointer_cast<NSView>(make<Flipped>(NSRect{0, 0, 400, 2000}))
                       : make<NSView>(NSRect{0, 0, 400, 2000});
    for (int i = 0; i < 10; ++i) {
      const CGFloat y = flipped ? i * 200 : 2000 - (i + 1) * 200;
      sections.push_back(make<NSView>(NSRect{0, y, 400, 200}));
      document->addSubview(sections.back());
    }
    scroll->setDocumentView(document);
    top();
  }
  // Where the top of the visible area is, counted down from the document's top.
  CGFloat shownFromTop() const
  {
    const NSRect b = scroll->contentView()->bounds();
    return scroll->contentView()->isFlipped() ? b.minY() : 2000 - b.maxY();
  }
  void top() { scroll->contentView()->scrollTo({0, scroll->contentView()->isFlipped() ? 0.0 : 1700.0}); }

  std::shared_ptr<NSScrollView> scroll;
  std::shared_ptr<NSView> document;
  std::vector<std::shared_ptr<NSView>> sections;
};

TEST(DeclarativeScrolling, ScrollsAViewIntoSightWithTheLeastScrollingOrCentred)
{
  struct Case {
    bool flipped;
    int section;
    std::optional<ScrollAnchor> anchor;
    CGFloat startFromTop;
    CGFloat expectedFromTop;
    const char* what;
  };
  const Case cases[] = {
      {true, 0, std::nullopt, 0, 0, "already in sight: no scrolling"},
      {true, 3, std::nullopt, 0, 500, "below: its bottom edge at the bottom"},
      {true, 1, std::nullopt, 900, 200, "above: its top edge at the top"},
      {true, 3, ScrollAnchor::center, 0, 550, "centred"},
      {true, 0, ScrollAnchor::center, 600, 0, "centred as far as the document allows"},
      {true, 9, ScrollAnchor::center, 0, 1700, "the last one: the end of the document"},
      {false, 3, std::nullopt, 0, 500, "an unflipped document the same"},
      {false, 3, ScrollAnchor::center, 0, 550, "an unflipped document centred"},
      {false, 1, std::nullopt, 900, 200, "an unflipped document, above"},
  };
  for (const auto& c : cases) {
    Page page(c.flipped);
    const auto clip = page.scroll->contentView();
    clip->scrollTo({0, c.flipped ? c.startFromTop : 1700 - c.startFromTop});
    ASSERT_EQ(page.shownFromTop(), c.startFromTop) << c.what;
    EXPECT_TRUE(ScrollViewProxy(page.scroll).scrollTo(*page.sections[c.section], c.anchor)) << c.what;
    EXPECT_EQ(page.shownFromTop(), c.expectedFromTop) << c.what;
  }
}

TEST(DeclarativeScrolling, FindsAViewByItsIdentityOnlyInsideItsOwnDocument)
{
  Page page;
  const UUID id;
  Declarative::id(page.sections[5], id);
  EXPECT_EQ(Declarative::viewWithID(id), page.sections[5]);
  EXPECT_TRUE(ScrollViewProxy(page.scroll).scrollTo(id, ScrollAnchor::top));
  EXPECT_EQ(page.shownFromTop(), 1000);

  Page other;
  EXPECT_FALSE(ScrollViewProxy(other.scroll).scrollTo(id)) << "not in that document";
  EXPECT_EQ(other.shownFromTop(), 0);
  EXPECT_FALSE(ScrollViewProxy(page.scroll).scrollTo(UUID())) << "no view carries it";

  page.sections[5]->removeFromSuperview();
  page.sections[5].reset();
  EXPECT_FALSE(Declarative::viewWithID(id)) << "gone with its view";
}

TEST(DeclarativeScrolling, InsideAnAnimationTheClipViewMovesAlongTheGroupsCurve)
{
  Page page;
  const auto clip = page.scroll->contentView();
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
    context.setDuration(0.4);
    context.setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::easeInEaseOut));
    ScrollViewProxy(page.scroll).scrollTo(*page.sections[4], ScrollAnchor::center);
  });
  EXPECT_EQ(page.shownFromTop(), 0) << "nothing moved yet";
  clock().advance(0.1);
  const CGFloat early = page.shownFromTop();
  clock().advance(0.1);
  const CGFloat middle = page.shownFromTop();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 750 * 0.25 / 2) << "ease-in: slow at first (linear would be at a quarter)";
  EXPECT_GT(middle, 750 * 0.3);
  EXPECT_LT(middle, 750 * 0.6) << "about half way at half time";
  clock().advance(0.3);
  EXPECT_EQ(page.shownFromTop(), 750);
  EXPECT_EQ(clip->bounds().minY(), 750);
}

TEST(DeclarativeScrolling, AnAnimatedOriginStaysOnTheDocument)
{
  Page page;
  const auto clip = page.scroll->contentView();
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
    context.setDuration(0.2);
    clip->animator().setBoundsOrigin({0, 5000});
  });
  clock().advance(0.5);
  EXPECT_EQ(clip->bounds().minY(), 1700) << "constrained like every scroll";
}

class Card : public NSView {
public:
  using NSView::NSView;
  NSSize intrinsicContentSize() const override { return {220, 300}; }
};

// Cells that count how many were made, each 220 x 300 at its fitting size.
struct GridOfTiles {
  explicit GridOfTiles(CGFloat width, std::size_t count = 100)
  {
    grid = make<AdaptiveGridView>(NSRect{0, 0, width, 700}, AdaptiveGridView::Columns{220, std::nullopt, 15}, 15, 15);
    grid->setItems(count, [this](std::size_t index) {
      ++made;
      made_indices.push_back(index);
      return std::static_pointer_cast<NSView>(make<Card>(NSRect{0, 0, 10, 10}));
    });
  }
  std::shared_ptr<AdaptiveGridView> grid;
  int made = 0;
  std::vector<std::size_t> made_indices;
};

TEST(AdaptiveGrid, ColumnsOfAtLeastTheMinimumFillTheOfferedWidth)
{
  struct Case {
    CGFloat width;
    std::size_t columns;
  };
  // 220-point columns 15 apart: n columns need 235 n - 15.
  const Case cases[] = {{0, 1}, {100, 1}, {454, 1}, {455, 2}, {689, 2}, {690, 3}, {1000, 4}, {1410, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(AdaptiveGridView::columnCount(c.width, {220, std::nullopt, 15}), c.columns) << c.width;

  GridOfTiles grid(1000 + 30);
  EXPECT_EQ(grid.grid->columnCount(), 4u) << "the inset is not offered to the columns";
  EXPECT_DOUBLE_EQ(grid.grid->columnWidth(), (1000 - 3 * 15) / 4.0) << "wider than the minimum, to fill the width";
  EXPECT_EQ(grid.grid->rowHeight(), 300);
}

TEST(AdaptiveGrid, MakesCellsOnlyForTheRowsInSightAndPlacesThemInTheirSlots)
{
  GridOfTiles grid(1030);
  // 700 high: rows at 15, 330 and 645 show; 100 items are 25 rows.
  EXPECT_EQ(grid.grid->cells().size(), 12u);
  EXPECT_EQ(grid.made, 12);
  const NSRect sixth = grid.grid->cells().at(5)->frame();
  const CGFloat slotWidth = grid.grid->columnWidth();
  EXPECT_DOUBLE_EQ(sixth.minX(), 15 + slotWidth + 15 + (slotWidth - 220) / 2) << "centred in the second column";
  EXPECT_EQ(sixth.minY(), 15 + 300 + 15) << "the second row";
  EXPECT_EQ(grid.grid->documentView()->frame().height(), 2 * 15 + 25 * 300 + 24 * 15);

  grid.grid->contentView()->scrollTo({0, 3150});
  std::vector<std::size_t> shown;
  for (const auto& [index, cell] : grid.grid->cells())
    shown.push_back(index);
  EXPECT_EQ(shown.front(), 40u) << "row 10 starts at 3165";
  EXPECT_EQ(shown.back(), 51u);
  EXPECT_EQ(shown.size(), 12u) << "the rows that left were dropped";
}

TEST(AdaptiveGrid, ReflowsWhenItsWidthChanges)
{
  GridOfTiles grid(1030, 10);
  ASSERT_EQ(grid.grid->columnCount(), 4u);
  grid.grid->setFrame({0, 0, 500, 700});
  EXPECT_EQ(grid.grid->columnCount(), 2u);
  EXPECT_EQ(grid.grid->cells().at(2)->frame().minY(), 15 + 300 + 15) << "the third item moved to the second row";
  EXPECT_EQ(grid.grid->documentView()->frame().height(), 2 * 15 + 5 * 300 + 4 * 15);
  EXPECT_EQ(grid.grid->documentView()->frame().width(), grid.grid->contentView()->bounds().width());

  grid.grid->setItems(0, {});
  EXPECT_TRUE(grid.grid->cells().empty());
  EXPECT_EQ(grid.grid->documentView()->frame().height(), 0);
}

} // namespace
