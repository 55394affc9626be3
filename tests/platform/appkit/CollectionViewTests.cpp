#include "KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSCollectionView.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace Flow = FlowLayoutCalculation;

namespace {

Flow::Section grid(std::size_t items, NSSize size = {100, 100}, CGFloat spacing = 10)
{
  Flow::Section section;
  section.itemSizes.assign(items, size);
  section.minimumInteritemSpacing = spacing;
  section.minimumLineSpacing = spacing;
  return section;
}

} // namespace

TEST(FlowLayoutCalculation, RowsHoldAsManyItemsAsFitAndSpreadOverTheWidth)
{
  // 5 items of 100 with at least 10 between them need 540; the width is 560.
  const auto twelve = Flow::calculate({grid(12)}, 560);
  ASSERT_EQ(twelve.sections.size(), 1u);
  const auto& items = twelve.sections[0].items;
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], NSMakeRect(0, 0, 100, 100));
  EXPECT_EQ(items[1], NSMakeRect(115, 0, 100, 100)) << "the spare 20 points spread between the items";
  EXPECT_EQ(items[4], NSMakeRect(460, 0, 100, 100));
  EXPECT_EQ(items[5], NSMakeRect(0, 110, 100, 100));
  EXPECT_EQ(items[11], NSMakeRect(115, 220, 100, 100)) << "the short last row keeps the columns";
  EXPECT_EQ(twelve.contentSize, NSMakeSize(560, 320));

  const auto twenty = Flow::calculate({grid(20)}, 560);
  EXPECT_EQ(twenty.sections[0].items[19], NSMakeRect(460, 330, 100, 100));
  EXPECT_EQ(twenty.contentSize.height, 430);

  // Too narrow for two: one per row; wider items than the view widen the content.
  const auto narrow = Flow::calculate({grid(3, {300, 50})}, 200);
  EXPECT_EQ(narrow.sections[0].items[2], NSMakeRect(0, 120, 300, 50));
  EXPECT_EQ(narrow.contentSize, NSMakeSize(300, 170));
}

TEST(FlowLayoutCalculation, SectionsStackWithHeadersInsetsAndCentredRows)
{
  Flow::Section first = grid(3, {100, 40});
  first.itemSizes[1] = {100, 80}; // the tallest of the row decides its height
  first.inset = {5, 20, 15, 20};
  first.headerSize = {0, 30};
  Flow::Section empty = grid(0);
  empty.headerSize = {0, 25};
  Flow::Section last = grid(2, {50, 50});
  const auto layout = Flow::calculate({first, empty, last}, 400);
  ASSERT_EQ(layout.sections.size(), 3u);
  EXPECT_EQ(layout.sections[0].header, NSMakeRect(0, 0, 400, 30));
  EXPECT_EQ(layout.sections[0].items[0], NSMakeRect(20, 55, 100, 40)) << "30 header + 5 inset + centred in 80";
  EXPECT_EQ(layout.sections[0].items[1], NSMakeRect(130, 35, 100, 80));
  EXPECT_EQ(layout.sections[0].items[2], NSMakeRect(240, 55, 100, 40)) << "a section of one row keeps the minimum spacing";
  EXPECT_EQ(layout.sections[1].header, NSMakeRect(0, 130, 400, 25)) << "after the bottom inset of 15";
  EXPECT_TRUE(layout.sections[1].items.empty());
  EXPECT_FALSE(layout.sections[2].header);
  EXPECT_EQ(layout.sections[2].items[1], NSMakeRect(60, 155, 50, 50));
  EXPECT_EQ(layout.contentSize, NSMakeSize(400, 205));
  EXPECT_EQ(Flow::calculate({}, 300).contentSize, NSMakeSize(300, 0));
}

namespace {

class Tile : public NSCollectionViewItem {
public:
  void loadView() override { setView(make<NSView>()); }
  void prepareForReuse() override
  {
    ++reuses;
    focused = false;
  }
  void setSelected(bool selected) override
  {
    NSCollectionViewItem::setSelected(selected);
    ++selectionChanges;
  }
  int reuses = 0;
  int selectionChanges = 0;
  bool focused = false;
  IndexPath shown;
};

class Grid : public NSCollectionViewDataSource, public NSCollectionViewDelegateFlowLayout, public NSObject {
public:
  long numberOfSections(NSCollectionView&) override { return long(sections.size()); }
  long collectionViewNumberOfItemsInSection(NSCollectionView&, long section) override
  {
    return sections[std::size_t(section)];
  }
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& view,
                                                                                 const IndexPath& at) override
  {
    auto tile = std::dynamic_pointer_cast<Tile>(view.makeItem("Tile", at));
    if (tile) {
      tile->shown = at;
      tile->focused = at == focused;
    }
    return tile;
  }
  std::shared_ptr<NSView> collectionViewViewForSupplementaryElementOfKind(NSCollectionView& view,
                                                                         const std::string& kind,
                                                                         const IndexPath& at) override
  {
    return view.makeSupplementaryView(kind, "Header", at);
  }
  std::optional<NSSize> collectionViewReferenceSizeForHeaderInSection(NSCollectionView&, NSCollectionViewLayout&,
                                                                      long section) override
  {
    return headers ? std::optional<NSSize>(NSSize{0, section == 1 ? 0.0 : 30.0}) : std::nullopt;
  }
  void collectionViewDidSelectItemsAt(NSCollectionView&, const std::set<IndexPath>& at) override
  {
    for (const auto& p : at)
      calls.push_back("select " + std::to_string(p.section()) + "," + std::to_string(p.item()));
  }
  void collectionViewDidDeselectItemsAt(NSCollectionView&, const std::set<IndexPath>& at) override
  {
    for (const auto& p : at)
      calls.push_back("deselect " + std::to_string(p.section()) + "," + std::to_string(p.item()));
  }

  std::vector<long> sections{200};
  bool headers = false;
  IndexPath focused{999, 999};
  std::vector<std::string> calls;
};

// 5 tiles of 100 a row in a scroll view 560 wide and 300 high.
struct GridFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({560, 300});
    scrollView = make<NSScrollView>(NSRect{0, 0, 560, 300});
    window->contentView()->addSubview(scrollView);
    view = make<NSCollectionView>(NSRect{0, 0, 560, 300});
    layout = std::dynamic_pointer_cast<NSCollectionViewFlowLayout>(view->collectionViewLayout());
    layout->setItemSize({100, 100});
    view->register_([this]() -> std::shared_ptr<NSCollectionViewItem> {
      ++made;
      return std::make_shared<Tile>();
    }, "Tile");
    view->register_([]() -> std::shared_ptr<NSView> { return make<NSView>(); },
                    NSCollectionView::elementKindSectionHeader, "Header");
    grid = make<Grid>();
    view->setDataSource(grid);
    view->setDelegate(grid);
    scrollView->setDocumentView(view);
  }

  void scrollTo(CGFloat y) { scrollView->contentView()->scrollTo({0, y}); }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSScrollView> scrollView;
  std::shared_ptr<NSCollectionView> view;
  std::shared_ptr<NSCollectionViewFlowLayout> layout;
  std::shared_ptr<Grid> grid;
  int made = 0;
};

IndexPath at(std::size_t item, std::size_t section = 0) { return IndexPath(item, section); }

} // namespace

TEST_F(GridFixture, OnlyItemsNearTheVisibleRectangleAreMadeAndTheyAreReused)
{
  view->reloadData();
  EXPECT_EQ(view->frame().size, NSMakeSize(560, 40 * 110 - 10));
  // 300 visible and 150 above and below: rows 0 to 4 (0..450).
  EXPECT_EQ(view->numberOfMadeElements(), 25);
  EXPECT_EQ(view->visibleItems().size(), 15u) << "rows 0 to 2 meet the visible rectangle";
  auto tile = std::dynamic_pointer_cast<Tile>(view->item(at(7)));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->view()->frame(), NSMakeRect(230, 110, 100, 100));
  EXPECT_EQ(tile->view()->superview(), view);
  EXPECT_EQ(view->indexPath(tile.get()), at(7));

  for (CGFloat y = 0; y < 4400; y += 150) {
    scrollTo(y);
    EXPECT_LE(view->numberOfMadeElements(), 35) << "the rows meeting two screens, at " << y;
  }
  EXPECT_LE(made, 35) << "items scrolled away came back through makeItem";
  EXPECT_EQ(view->item(at(7)), nullptr);
  scrollTo(0);
  auto again = std::dynamic_pointer_cast<Tile>(view->item(at(7)));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->shown, at(7));
  EXPECT_GT(again->reuses, 0);
}

// A results tab: the grid's own scroll view as tall as the grid, in a page that an outer
// scroll view shows 300 points of. Every clip view around the grid clips it.
TEST_F(GridFixture, InsideAScrolledPageOnlyTheItemsThePageShowsAreMade)
{
  const CGFloat height = 40 * 110 - 10;
  auto outer = make<NSScrollView>(NSRect{0, 0, 560, 300});
  auto page = make<FlippedView>(NSRect{0, 0, 560, height});
  scrollView->removeFromSuperview();
  scrollView->setFrame({0, 0, 560, height});
  page->addSubview(scrollView);
  outer->setDocumentView(page);
  window->contentView()->addSubview(outer);
  view->reloadData();
  EXPECT_EQ(view->frame().size, NSMakeSize(560, height));
  // 300 shown by the page and 150 above and below: rows 0 to 4.
  EXPECT_EQ(view->numberOfMadeElements(), 25);
  EXPECT_EQ(view->visibleItems().size(), 15u);

  outer->contentView()->scrollTo({0, 1100}); // row 10 at the page's top
  EXPECT_TRUE(view->item(at(50))) << "the page's scrolling makes the items it brings";
  EXPECT_FALSE(view->item(at(7))) << "and gives back those it took away";
  EXPECT_LE(view->numberOfMadeElements(), 35);

  // A page taken down and put back, as a search's screens are swapped.
  outer->removeFromSuperview();
  EXPECT_EQ(view->numberOfMadeElements(), 0) << "out of the window nothing shows";
  window->contentView()->addSubview(outer);
  EXPECT_TRUE(view->item(at(50)));
  EXPECT_LE(view->numberOfMadeElements(), 35);
  EXPECT_LE(made, 35);
}

TEST_F(GridFixture, IndexPathsOutOfRangeAnswerNone)
{
  grid->sections = {3, 0, 2};
  view->reloadData();
  EXPECT_EQ(view->numberOfSections(), 3);
  EXPECT_EQ(view->numberOfItems(1), 0);
  EXPECT_EQ(view->numberOfItems(7), 0);
  EXPECT_EQ(view->numberOfItems(-1), 0);
  for (const IndexPath& bad : {at(3, 0), at(0, 1), at(0, 3), IndexPath{0}, IndexPath{}}) {
    EXPECT_EQ(view->layoutAttributesForItem(bad), nullptr);
    EXPECT_EQ(view->frameForItem(bad), NSZeroRect);
    EXPECT_EQ(view->item(bad), nullptr);
  }
  view->selectItems({at(5, 0), at(0, 1)}, {NSCollectionViewScrollPosition::top});
  EXPECT_TRUE(view->selectionIndexPaths().empty());
  EXPECT_TRUE(layout->layoutAttributesForItem(at(0, 1)) == nullptr);
  EXPECT_EQ(view->frameForItem(at(1, 2)), NSMakeRect(110, 100, 100, 100)) << "after the empty section";

  grid->sections = {};
  view->reloadData();
  EXPECT_EQ(view->numberOfSections(), 0);
  EXPECT_EQ(view->numberOfMadeElements(), 0);
  EXPECT_EQ(view->layoutAttributesForItem(at(0)), nullptr);
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
}

TEST_F(GridFixture, BatchUpdatesShowTheNewItemsBeforeTheCompletion)
{
  grid->sections = {2};
  view->reloadData();
  std::vector<long> seen;
  view->performBatchUpdates([&] { grid->sections = {4, 1}; },
                            [&](bool finished) {
                              EXPECT_TRUE(finished);
                              seen = {view->numberOfSections(), view->numberOfItems(0), view->numberOfItems(1)};
                            });
  EXPECT_EQ(seen, (std::vector<long>{2, 4, 1}));
  EXPECT_TRUE(view->item(at(0, 1)));
  EXPECT_EQ(view->numberOfMadeElements(), 5);
}

TEST_F(GridFixture, SectionHeadersAreMadeAsSupplementaryViews)
{
  grid->sections = {3, 4, 2};
  grid->headers = true;
  view->reloadData();
  auto header = view->supplementaryView(NSCollectionView::elementKindSectionHeader, at(0, 2));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame(), NSMakeRect(0, 30 + 100 + 100, 560, 30));
  EXPECT_EQ(view->supplementaryView(NSCollectionView::elementKindSectionHeader, at(0, 1)), nullptr)
      << "a header of no height is none";
  EXPECT_EQ(view->frameForItem(at(0, 2)).minY(), 260);
}

TEST_F(GridFixture, ScrollPositionsCombineTopAndLeft)
{
  grid->sections = {200};
  layout->setSectionInset({0, 0, 0, 0});
  view->reloadData();
  view->scrollToItems({at(52)}, {NSCollectionViewScrollPosition::top});
  EXPECT_EQ(scrollView->documentVisibleRect().minY(), 1100);
  view->scrollToItems({at(27)}, {}); // row 5: least scrolling brings it in at the top
  EXPECT_EQ(scrollView->documentVisibleRect().minY(), 550);
  view->scrollToItems({at(47)}, {}); // row 9, below: its bottom at the bottom
  EXPECT_EQ(scrollView->documentVisibleRect().maxY(), 1090);
  view->scrollToItems({at(102)}, {NSCollectionViewScrollPosition::centeredVertically});
  EXPECT_EQ(scrollView->documentVisibleRect().midY(), 20 * 110 + 50);

  // Wide tiles make the content wider than the clip view: both axes move at once.
  layout->setItemSize({700, 100});
  view->reloadData();
  EXPECT_EQ(view->frame().width(), 700);
  scrollTo(0);
  view->selectItems({at(3)}, {NSCollectionViewScrollPosition::top | NSCollectionViewScrollPosition::right});
  EXPECT_EQ(scrollView->documentVisibleRect().origin, NSMakePoint(140, 330));
  view->scrollToItems({at(5)}, {NSCollectionViewScrollPosition::top | NSCollectionViewScrollPosition::left});
  EXPECT_EQ(scrollView->documentVisibleRect().origin, NSMakePoint(0, 550));
}

TEST_F(GridFixture, SelectionByCodeSendsNothingAndTheUsersSelectionIsAnnounced)
{
  view->setSelectable(true);
  view->reloadData();
  view->selectItems({at(2)}, {NSCollectionViewScrollPosition::none});
  view->selectItems({at(3)}, {NSCollectionViewScrollPosition::none});
  EXPECT_EQ(view->selectionIndexPaths(), (std::set<IndexPath>{at(2), at(3)})) << "a selection by code adds";
  EXPECT_TRUE(view->item(at(2))->isSelected());
  view->deselectItems({at(2)});
  EXPECT_FALSE(view->item(at(2))->isSelected());
  EXPECT_TRUE(grid->calls.empty());

  window->makeKeyAndOrderFront({});
  auto tile = view->item(at(6))->view();
  TestEvents::click(*tile, {50, 50});
  EXPECT_EQ(grid->calls, (std::vector<std::string>{"deselect 0,3", "select 0,6"}));
  EXPECT_EQ(window->firstResponder(), view);

  grid->calls.clear();
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  TestEvents::pressKey(*window, NSKeyCode::rightArrow);
  TestEvents::pressKey(*window, NSKeyCode::upArrow);
  EXPECT_EQ(grid->calls, (std::vector<std::string>{"deselect 0,6", "select 0,11", "deselect 0,11", "select 0,12",
                                                   "deselect 0,12", "select 0,7"}));
}

namespace {
// Moves every item of a row up to the row's top, as a top-aligned layout does.
class TopAligned : public NSCollectionViewFlowLayout {
public:
  std::vector<std::shared_ptr<NSCollectionViewLayoutAttributes>> layoutAttributesForElements(NSRect in) override
  {
    auto elements = NSCollectionViewFlowLayout::layoutAttributesForElements(in);
    for (auto& element : elements) {
      NSRect frame = element->frame();
      frame.origin.y = std::floor(frame.minY() / 110) * 110;
      element->setFrame(frame);
    }
    return elements;
  }
};

class Sized : public Grid {
public:
  std::optional<NSSize> collectionViewSizeForItemAt(NSCollectionView&, NSCollectionViewLayout&,
                                                    const IndexPath& at) override
  {
    return NSSize{100, at.item() % 2 ? 100.0 : 60.0};
  }
};
} // namespace

TEST_F(GridFixture, ALayoutCanMoveWhatTheFlowLayoutAnswers)
{
  auto sized = make<Sized>();
  view->setDataSource(sized);
  view->setDelegate(sized);
  view->reloadData();
  EXPECT_EQ(view->item(at(0))->view()->frame(), NSMakeRect(0, 20, 100, 60)) << "centred in its row";
  auto topAligned = std::make_shared<TopAligned>();
  topAligned->setItemSize({100, 100});
  view->setCollectionViewLayout(topAligned);
  view->layoutSubtreeIfNeeded();
  EXPECT_EQ(view->item(at(0))->view()->frame(), NSMakeRect(0, 0, 100, 60));
  EXPECT_EQ(topAligned->collectionView(), view);
}

namespace {

// A tile whose inner view is pinned 10 points inside it and is as wide as `width`.
class PinnedTile : public NSCollectionViewItem {
public:
  void loadView() override
  {
    auto root = make<NSView>(NSRect{0, 0, 100, 100});
    auto inner = make<NSView>(NSRect{0, 0, 10, 10});
    inner->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(inner);
    width = inner->widthAnchor().constraintEqualToConstant(80);
    NSLayoutConstraint::activate({inner->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10),
                                  inner->topAnchor().constraintEqualTo(root->topAnchor(), 10),
                                  inner->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -10), width});
    this->inner = inner;
    setView(root);
  }
  std::shared_ptr<NSView> inner;
  std::shared_ptr<NSLayoutConstraint> width;
};

class PinnedGrid : public Grid {
public:
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& view,
                                                                                 const IndexPath& at) override
  {
    auto tile = std::dynamic_pointer_cast<PinnedTile>(view.makeItem("Pinned", at));
    if (tile) {
      tile->loadViewIfNeeded();
      tile->width->setConstant(at.item() % 2 ? 40 : 80);
    }
    return tile;
  }
};

} // namespace

TEST_F(GridFixture, EachItemLaysOutItsOwnViewsWhereverItIsPlacedAndReused)
{
  auto pinned = make<PinnedGrid>();
  view->register_([]() -> std::shared_ptr<NSCollectionViewItem> { return std::make_shared<PinnedTile>(); },
                  "Pinned");
  view->setDataSource(pinned);
  view->reloadData();
  const auto check = [&](const char* when) {
    window->contentView()->layoutSubtreeIfNeeded();
    for (const auto& indexPath : view->indexPathsForVisibleItems()) {
      const auto tile = std::dynamic_pointer_cast<PinnedTile>(view->item(indexPath));
      ASSERT_TRUE(tile) << when;
      EXPECT_EQ(tile->view()->frame(), view->frameForItem(indexPath)) << when;
      EXPECT_EQ(tile->inner->frame(), NSMakeRect(10, 10, indexPath.item() % 2 ? 40 : 80, 80))
          << when << ", item " << indexPath.item();
    }
  };
  check("first shown");
  for (CGFloat y : {450.0, 1200.0, 0.0, 3000.0}) {
    scrollTo(y);
    check(("scrolled to " + std::to_string(int(y))).c_str());
  }
  // Changed while shown: the next pass applies it.
  const auto first = std::dynamic_pointer_cast<PinnedTile>(view->item(*view->indexPathsForVisibleItems().begin()));
  first->width->setConstant(25);
  window->contentView()->layoutSubtreeIfNeeded();
  EXPECT_EQ(first->inner->frame().width(), 25);
}
