#include "KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableRowView.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Entry : public NSObject {
public:
  explicit Entry(std::string name) : name(std::move(name)) {}
  std::string name;
  std::vector<std::shared_ptr<Entry>> children;
  bool expandable = false;
};

std::shared_ptr<Entry> entry(std::string name, std::vector<std::shared_ptr<Entry>> children = {})
{
  auto made = std::make_shared<Entry>(std::move(name));
  made->expandable = !children.empty();
  made->children = std::move(children);
  return made;
}

std::string nameOf(const NSOutlineItem& item)
{
  auto found = std::dynamic_pointer_cast<Entry>(item);
  return found ? found->name : "(none)";
}

// A tree of entries; records the delegate calls.
class Tree : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  const std::vector<std::shared_ptr<Entry>>& childrenOf(const NSOutlineItem& item) const
  {
    auto found = std::dynamic_pointer_cast<Entry>(item);
    return found ? found->children : roots;
  }
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return long(childrenOf(item).size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& ofItem) override
  {
    return childrenOf(ofItem)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override
  {
    return std::dynamic_pointer_cast<Entry>(item)->expandable;
  }
  std::shared_ptr<NSView> outlineView(NSOutlineView&, NSTableColumn*, const NSOutlineItem& item) override
  {
    ++made;
    auto cell = make<NSTableCellView>();
    cell->setObjectValue(nameOf(item));
    return cell;
  }
  bool outlineViewShouldExpandItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return nameOf(item) != refused;
  }
  void outlineViewItemDidExpand(const Notification& note) override
  {
    calls.push_back("expanded " + nameOf(std::any_cast<NSOutlineItem>(note.userInfo.at("NSObject"))));
  }
  void outlineViewItemDidCollapse(const Notification& note) override
  {
    calls.push_back("collapsed " + nameOf(std::any_cast<NSOutlineItem>(note.userInfo.at("NSObject"))));
  }
  void outlineViewSelectionDidChange(const Notification&) override { calls.push_back("selection"); }

  std::vector<std::shared_ptr<Entry>> roots;
  std::string refused;
  std::vector<std::string> calls;
  int made = 0;
};

struct OutlineFixture : ::testing::Test {
  void SetUp() override
  {
    window = makeTestWindow({300, 400});
    outline = make<NSOutlineView>(NSRect{0, 0, 300, 400});
    outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
    tree = make<Tree>();
    // Chapters with sections; chapter 2 holds a part with its own sections.
    tree->roots = {entry("1", {entry("1.1"), entry("1.2")}),
                   entry("2", {entry("2.1", {entry("2.1.1"), entry("2.1.2")}), entry("2.2")}), entry("3")};
    outline->setDataSource(tree);
    outline->setDelegate(tree);
    window->contentView()->addSubview(outline);
  }

  NSOutlineItem find(const std::string& name) const
  {
    std::function<NSOutlineItem(const std::vector<std::shared_ptr<Entry>>&)> walk =
        [&](const std::vector<std::shared_ptr<Entry>>& list) -> NSOutlineItem {
      for (const auto& e : list) {
        if (e->name == name)
          return e;
        if (auto below = walk(e->children))
          return below;
      }
      return nullptr;
    };
    return walk(tree->roots);
  }

  std::vector<std::string> shown() const
  {
    std::vector<std::string> names;
    for (long row = 0; row < outline->numberOfRows(); ++row)
      names.push_back(nameOf(outline->item(row)));
    return names;
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSOutlineView> outline;
  std::shared_ptr<Tree> tree;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(OutlineFixture, ExpandingShowsTheChildrenAndTellsOfEachItem)
{
  EXPECT_EQ(shown(), (Names{"1", "2", "3"}));
  outline->expandItem(find("2"));
  EXPECT_EQ(shown(), (Names{"1", "2", "2.1", "2.2", "3"}));
  EXPECT_EQ(outline->level(find("2.1")), 1);
  EXPECT_EQ(outline->parent(find("2.1")), find("2"));
  EXPECT_EQ(outline->parent(find("2")), nullptr);
  EXPECT_EQ(outline->row(find("2.2")), 3);
  EXPECT_EQ(outline->row(find("2.1.1")), -1) << "loaded but not shown";
  EXPECT_EQ(outline->row(NSOutlineItem()), -1);

  outline->expandItem(find("3")); // not expandable
  outline->expandItem(find("2")); // already expanded
  EXPECT_EQ(tree->calls, (Names{"expanded 2"}));

  tree->calls.clear();
  std::vector<std::string> posted;
  NotificationCenter::defaultCenter().addObserver(NSOutlineViewItemDidExpandNotification, outline,
                                                  [&](const Notification& note) {
                                                    posted.push_back(nameOf(std::any_cast<NSOutlineItem>(
                                                        note.userInfo.at(NSOutlineViewItemKey))));
                                                  });
  outline->expandItem(nullptr, true);
  EXPECT_EQ(shown(), (Names{"1", "1.1", "1.2", "2", "2.1", "2.1.1", "2.1.2", "2.2", "3"}));
  EXPECT_EQ(tree->calls, (Names{"expanded 1", "expanded 2.1"}));
  EXPECT_EQ(posted, (Names{"1", "2.1"}));
}

TEST_F(OutlineFixture, CollapsingKeepsTheChildrensExpansionForNextTime)
{
  outline->expandItem(nullptr, true);
  tree->calls.clear();
  outline->collapseItem(find("2"));
  EXPECT_EQ(shown(), (Names{"1", "1.1", "1.2", "2", "3"}));
  EXPECT_TRUE(outline->isItemExpanded(find("2.1")));
  outline->expandItem(find("2"));
  EXPECT_EQ(shown(), (Names{"1", "1.1", "1.2", "2", "2.1", "2.1.1", "2.1.2", "2.2", "3"}));
  outline->collapseItem(find("2"), true);
  EXPECT_FALSE(outline->isItemExpanded(find("2.1")));
  EXPECT_EQ(tree->calls, (Names{"collapsed 2", "expanded 2", "collapsed 2.1", "collapsed 2"}));
  outline->collapseItem(nullptr, true);
  EXPECT_EQ(shown(), (Names{"1", "2", "3"}));
}

TEST_F(OutlineFixture, ArrowKeysExpandCollapseAndClimb)
{
  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(outline);
  outline->selectRowIndexes(IndexSet(1), false);
  TestEvents::pressKey(*window, NSKeyCode::rightArrow);
  EXPECT_EQ(shown(), (Names{"1", "2", "2.1", "2.2", "3"}));
  TestEvents::pressKey(*window, NSKeyCode::downArrow);
  TestEvents::pressKey(*window, NSKeyCode::leftArrow);
  EXPECT_EQ(nameOf(outline->item(outline->selectedRow())), "2") << "a leaf climbs to its parent";
  TestEvents::pressKey(*window, NSKeyCode::leftArrow);
  EXPECT_EQ(shown(), (Names{"1", "2", "3"}));
}

TEST_F(OutlineFixture, TheDelegateCanRefuseToExpand)
{
  tree->refused = "2.1";
  outline->expandItem(nullptr, true);
  EXPECT_EQ(shown(), (Names{"1", "1.1", "1.2", "2", "2.1", "2.2", "3"}));
  EXPECT_FALSE(outline->isItemExpanded(find("2.1")));
}

TEST_F(OutlineFixture, AReloadKeepsTheExpansionOfTheSameObjects)
{
  outline->expandItem(nullptr, true);
  outline->collapseItem(find("2")); // 2.1 stays expanded inside
  // The same chapter 2 object with a new first child; chapter 1 is a new object.
  auto part = find("2.1");
  tree->roots[0] = entry("1", {entry("1.1")});
  std::dynamic_pointer_cast<Entry>(find("2"))->children.insert(
      std::dynamic_pointer_cast<Entry>(find("2"))->children.begin(), entry("2.0"));
  outline->reloadData();
  EXPECT_EQ(shown(), (Names{"1", "2", "3"})) << "a new object starts collapsed; 2 stays collapsed";
  outline->expandItem(find("2"));
  EXPECT_EQ(shown(), (Names{"1", "2", "2.0", "2.1", "2.1.1", "2.1.2", "2.2", "3"}))
      << "the part inside kept its expansion";
  EXPECT_EQ(find("2.1"), part);
}

TEST_F(OutlineFixture, ItemsAreHeldWeakly)
{
  outline->expandItem(find("1"));
  std::weak_ptr<NSObject> gone = find("1.2");
  std::dynamic_pointer_cast<Entry>(find("1"))->children.pop_back();
  EXPECT_TRUE(gone.expired()) << "the outline does not keep its items alive";
  EXPECT_EQ(outline->item(2), nullptr) << "a row whose item is gone answers none";
  outline->reloadItem(find("1"), true);
  EXPECT_EQ(shown(), (Names{"1", "1.1", "2", "3"}));
}

TEST_F(OutlineFixture, RowsThatStayKeepTheirViewsAndSelection)
{
  outline->expandItem(find("1"));
  auto third = outline->view(0, outline->row(find("3")), false);
  ASSERT_TRUE(third);
  outline->selectRowIndexes(IndexSet(std::size_t(outline->row(find("3")))), false);
  tree->calls.clear();
  const int before = tree->made;
  outline->expandItem(find("2"));
  EXPECT_EQ(outline->view(0, outline->row(find("3")), false), third);
  EXPECT_EQ(tree->made - before, 2) << "only the two new rows were made";
  EXPECT_EQ(outline->selectedRow(), outline->row(find("3"))) << "the selection moved with its row";
  EXPECT_TRUE(tree->calls == Names{"expanded 2"});
  outline->reloadItem(find("3"));
  EXPECT_NE(outline->view(0, outline->row(find("3")), false), third) << "a reloaded item's row is made anew";
  EXPECT_EQ(tree->made - before, 3);

  outline->selectRowIndexes(IndexSet(std::size_t(outline->row(find("2.2")))), false);
  tree->calls.clear();
  outline->collapseItem(find("2"));
  EXPECT_EQ(outline->selectedRow(), -1);
  EXPECT_EQ(tree->calls, (Names{"collapsed 2", "selection"})) << "a selected row that went away is announced";
}

TEST_F(OutlineFixture, CellsAreIndentedByLevelAfterTheDisclosureTriangle)
{
  outline->expandItem(nullptr, true);
  const long row = outline->row(find("2.1.1"));
  EXPECT_EQ(outline->frameOfOutlineCell(row), NSMakeRect(32, outline->rect(row).minY(), 16, 26));
  EXPECT_EQ(outline->view(0, row, false)->frame().minX(), 48);
  // The cell's frame in the outline's coordinates, where the row's view sits.
  const NSRect cell = outline->frameOfCell(0, row);
  EXPECT_EQ(cell.minX(), 48);
  EXPECT_EQ(cell.minY(), outline->rect(row).minY() + outline->view(0, row, false)->frame().minY());
  EXPECT_EQ(cell.size, outline->view(0, row, false)->frame().size);
  for (const auto& [column, at] : std::vector<std::pair<long, long>>{{1, row}, {-1, row}, {0, -1}, {0, 99}})
    EXPECT_EQ(outline->frameOfCell(column, at), NSZeroRect) << column << "," << at;

  // A click on a triangle toggles its item instead of selecting.
  const NSRect triangle = outline->frameOfOutlineCell(outline->row(find("2")));
  TestEvents::click(*outline, {triangle.midX(), triangle.midY()});
  EXPECT_FALSE(outline->isItemExpanded(find("2")));
  EXPECT_EQ(outline->selectedRow(), -1);
}

namespace {
// As the kit's outline: no triangles, no room for them.
class PlainOutline : public NSOutlineView {
public:
  using NSOutlineView::NSOutlineView;
  NSRect frameOfOutlineCell(long) const override { return NSZeroRect; }
};
} // namespace

TEST_F(OutlineFixture, AnOutlineWithoutTrianglesIndentsByLevelOnly)
{
  auto plain = make<PlainOutline>(NSRect{0, 0, 300, 400});
  plain->setDataSource(tree);
  plain->setDelegate(tree);
  plain->setIndentationPerLevel(10);
  window->contentView()->addSubview(plain);
  plain->expandItem(nullptr, true);
  const long row = plain->row(find("2.1.1"));
  EXPECT_EQ(plain->view(0, row, false)->frame().minX(), 20);
  EXPECT_EQ(plain->frameOfCell(0, row).minX(), 20);
  EXPECT_EQ(plain->view(0, 0, false)->frame().minX(), 1.5) << "the intercell spacing";
}

TEST_F(OutlineFixture, TheAnimatorFadesTheNewRowsIn)
{
  outline->numberOfRows();
  NSAnimationContext::runAnimationGroup([&](NSAnimationContext& context) {
    context.setDuration(0.2);
    outline->animator().expandItem(find("1"));
  });
  auto row = outline->rowView(1, false);
  ASSERT_TRUE(row);
  EXPECT_EQ(shown(), (Names{"1", "1.1", "1.2", "2", "3"}));
  VirtualScheduler::current().advance(0.1);
  EXPECT_GT(row->alphaValue(), 0);
  EXPECT_LT(row->alphaValue(), 1);
  VirtualScheduler::current().advance(0.2);
  EXPECT_EQ(row->alphaValue(), 1);
  EXPECT_EQ(outline->rowView(0, false)->alphaValue(), 1) << "rows that were there do not fade";
}

TEST(LargeOutline, TenThousandItemsExpandInOneCallWithTwoScreensOfRows)
{
  auto window = makeTestWindow({300, 400});
  auto scrollView = make<NSScrollView>(NSRect{0, 0, 300, 400});
  window->contentView()->addSubview(scrollView);
  auto outline = make<NSOutlineView>(NSRect{0, 0, 300, 400});
  auto tree = make<Tree>();
  for (int c = 0; c < 100; ++c) {
    std::vector<std::shared_ptr<Entry>> sections;
    for (int s = 0; s < 99; ++s)
      sections.push_back(entry(std::to_string(c) + "." + std::to_string(s)));
    tree->roots.push_back(entry(std::to_string(c), std::move(sections)));
  }
  outline->setDataSource(tree);
  outline->setDelegate(tree);
  scrollView->setDocumentView(outline);
  outline->expandItem(nullptr, true);
  EXPECT_EQ(outline->numberOfRows(), 10000);
  EXPECT_LE(outline->numberOfMadeRows(), 32) << "two screens of rows";
  EXPECT_EQ(outline->frame().height(), 10000 * 26);
}
