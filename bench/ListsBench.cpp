// Long lists stay cheap: a table of 100,000 rows scrolled top to bottom a page at a
// time, a grid of 2,000 items laid out and scrolled, an outline of 10,000 items
// expanded in one call. Goals: a scroll step under 4 ms with at most two screens of
// row views alive, the grid's layout under 5 ms, expanding everything under 50 ms. The
// baselines do the same with plain Qt widgets and plain loops: a pool of one screen's
// labels moved and relabelled, grid frames computed in a loop, a tree flattened into a
// vector with its row offsets. Counters report the views alive.
#include "Baseline.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSCollectionView.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr CGFloat pageHeight = 800;

// A pool of one screen and a half of labels in a plain widget, moved and relabelled
// for every page: the plainest way to show a page of a long list.
class PlainList {
public:
  PlainList(int rowHeight, int rows) : rowHeight_(rowHeight), rows_(rows)
  {
    parent_.resize(600, int(pageHeight));
    for (int i = 0; i < int(pageHeight) / rowHeight + 2; ++i)
      labels_.push_back(new QLabel(&parent_));
  }
  void show(int top)
  {
    const int first = top / rowHeight_;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      const int row = first + int(i);
      if (row >= rows_)
        break;
      labels_[i]->setGeometry(0, row * rowHeight_ - top, 600, rowHeight_);
      labels_[i]->setText(QString("Row %1").arg(row));
    }
  }

private:
  QWidget parent_;
  std::vector<QLabel*> labels_;
  int rowHeight_;
  int rows_;
};

class Rows : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return 100000; }
  std::shared_ptr<NSView> tableView(NSTableView& table, NSTableColumn*, long row) override
  {
    auto cell = std::static_pointer_cast<NSTableCellView>(table.makeView("row", {}));
    cell->textField()->setStringValue("Row " + std::to_string(row));
    return cell;
  }
};

std::shared_ptr<NSTableCellView> labelledCell()
{
  auto cell = make<NSTableCellView>();
  auto label = NSTextField::labelWithString("");
  label->setFrame({2, 2, 500, 20});
  cell->addSubview(label);
  cell->setTextField(label);
  return cell;
}

void BM_TableOf100000RowsScrolledAPageAtATime(benchmark::State& state)
{
  auto window = make<NSWindow>(NSRect{0, 0, 600, pageHeight});
  auto scrollView = make<NSScrollView>(NSRect{0, 0, 600, pageHeight});
  window->contentView()->addSubview(scrollView);
  auto table = make<NSTableView>(NSRect{0, 0, 600, pageHeight});
  table->addTableColumn(std::make_shared<NSTableColumn>("name"));
  table->register_([] { return labelledCell(); }, "row");
  auto rows = make<Rows>();
  table->setDataSource(rows);
  table->setDelegate(rows);
  scrollView->setDocumentView(table);
  table->reloadData();
  const CGFloat bottom = table->frame().height() - pageHeight;
  CGFloat top = 0;
  long mostRows = 0;
  for (auto _ : state) {
    top = top >= bottom ? 0 : std::min(bottom, top + pageHeight);
    scrollView->contentView()->scrollTo({0, top});
    mostRows = std::max(mostRows, table->numberOfMadeRows());
  }
  state.counters["live_rows"] = double(mostRows);
  state.counters["rows_per_screen"] = pageHeight / 26;

  PlainList plain(26, 100000);
  int plainTop = 0;
  runBaseline(state, [&] {
    plainTop = plainTop >= 26 * 100000 - int(pageHeight) ? 0 : plainTop + int(pageHeight);
    plain.show(plainTop);
  });
}
BENCHMARK(BM_TableOf100000RowsScrolledAPageAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();

class Tile : public NSCollectionViewItem {
public:
  void loadView() override
  {
    auto view = make<NSView>();
    auto label = NSTextField::labelWithString("");
    label->setFrame({4, 4, 140, 20});
    view->addSubview(label);
    label_ = label;
    setView(view);
  }
  void show(const IndexPath& at)
  {
    view();
    label_->setStringValue("Item " + std::to_string(at.item()));
  }

private:
  std::shared_ptr<NSTextField> label_;
};

class Tiles : public NSCollectionViewDataSource, public NSObject {
public:
  long collectionViewNumberOfItemsInSection(NSCollectionView&, long) override { return 2000; }
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& view,
                                                                                 const IndexPath& at) override
  {
    auto tile = std::static_pointer_cast<Tile>(view.makeItem("tile", at));
    tile->show(at);
    return tile;
  }
};

struct GridSetup {
  GridSetup()
  {
    window = make<NSWindow>(NSRect{0, 0, 800, pageHeight});
    scrollView = make<NSScrollView>(NSRect{0, 0, 800, pageHeight});
    window->contentView()->addSubview(scrollView);
    view = make<NSCollectionView>(NSRect{0, 0, 800, pageHeight});
    layout = std::static_pointer_cast<NSCollectionViewFlowLayout>(view->collectionViewLayout());
    layout->setItemSize({150, 100});
    view->register_([]() -> std::shared_ptr<NSCollectionViewItem> { return std::make_shared<Tile>(); }, "tile");
    tiles = make<Tiles>();
    view->setDataSource(tiles);
    scrollView->setDocumentView(view);
    view->reloadData();
  }
  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSScrollView> scrollView;
  std::shared_ptr<NSCollectionView> view;
  std::shared_ptr<NSCollectionViewFlowLayout> layout;
  std::shared_ptr<Tiles> tiles;
};

// Lays out the 2,000 items of a grid afresh, as a new width or reload does.
void BM_GridOf2000ItemsLaidOut(benchmark::State& state)
{
  GridSetup grid;
  for (auto _ : state) {
    grid.layout->invalidateLayout();
    grid.layout->prepareIfNeeded();
    benchmark::DoNotOptimize(grid.layout->collectionViewContentSize());
  }
  std::vector<QRect> frames(2000);
  runBaseline(state, [&] {
    const int columns = (800 + 10) / (150 + 10);
    for (int i = 0; i < 2000; ++i)
      frames[std::size_t(i)] = QRect(i % columns * 160, i / columns * 110, 150, 100);
    benchmark::DoNotOptimize(frames.data());
  });
}
BENCHMARK(BM_GridOf2000ItemsLaidOut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridOf2000ItemsScrolledAPageAtATime(benchmark::State& state)
{
  GridSetup grid;
  const CGFloat bottom = grid.view->frame().height() - pageHeight;
  CGFloat top = 0;
  long most = 0;
  for (auto _ : state) {
    top = top >= bottom ? 0 : std::min(bottom, top + pageHeight);
    grid.scrollView->contentView()->scrollTo({0, top});
    most = std::max(most, grid.view->numberOfMadeElements());
  }
  state.counters["live_items"] = double(most);
  state.counters["items_per_screen"] = 5 * pageHeight / 110;

  PlainList plain(22, 2000); // five tiles a row of 110: the same labels per page
  int plainTop = 0;
  runBaseline(state, [&] {
    plainTop = plainTop >= 22 * 2000 - int(pageHeight) ? 0 : plainTop + int(pageHeight);
    plain.show(plainTop);
  });
}
BENCHMARK(BM_GridOf2000ItemsScrolledAPageAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();

class Node : public NSObject {
public:
  std::vector<std::shared_ptr<Node>> children;
};

class Tree : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  Tree()
  {
    for (int c = 0; c < 100; ++c) {
      auto chapter = std::make_shared<Node>();
      for (int s = 0; s < 99; ++s)
        chapter->children.push_back(std::make_shared<Node>());
      roots.push_back(chapter);
    }
  }
  const std::vector<std::shared_ptr<Node>>& of(const NSOutlineItem& item) const
  {
    return item ? static_cast<Node*>(item.get())->children : roots;
  }
  long outlineViewNumberOfChildrenOfItem(NSOutlineView&, const NSOutlineItem& item) override
  {
    return long(of(item).size());
  }
  NSOutlineItem outlineViewChild(NSOutlineView&, long index, const NSOutlineItem& item) override
  {
    return of(item)[std::size_t(index)];
  }
  bool outlineViewIsItemExpandable(NSOutlineView&, const NSOutlineItem& item) override
  {
    return !static_cast<Node*>(item.get())->children.empty();
  }
  std::shared_ptr<NSView> outlineView(NSOutlineView& outline, NSTableColumn*, const NSOutlineItem&) override
  {
    auto cell = std::static_pointer_cast<NSTableCellView>(outline.makeView("row", {}));
    cell->textField()->setStringValue("Entry");
    return cell;
  }
  std::vector<std::shared_ptr<Node>> roots;
};

struct PlainNode {
  std::vector<PlainNode> children;
  bool expanded = false;
};

void flatten(std::vector<PlainNode>& nodes, std::vector<const PlainNode*>& rows)
{
  for (auto& node : nodes) {
    node.expanded = true;
    rows.push_back(&node);
    flatten(node.children, rows);
  }
}

void BM_OutlineOf10000ItemsExpandedInOneCall(benchmark::State& state)
{
  auto window = make<NSWindow>(NSRect{0, 0, 600, pageHeight});
  auto scrollView = make<NSScrollView>(NSRect{0, 0, 600, pageHeight});
  window->contentView()->addSubview(scrollView);
  auto outline = make<NSOutlineView>(NSRect{0, 0, 600, pageHeight});
  outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
  outline->register_([] { return labelledCell(); }, "row");
  auto tree = make<Tree>();
  outline->setDataSource(tree);
  outline->setDelegate(tree);
  scrollView->setDocumentView(outline);
  outline->reloadData();
  for (auto _ : state) {
    state.PauseTiming();
    outline->collapseItem(nullptr, true);
    state.ResumeTiming();
    outline->expandItem(nullptr, true);
  }
  state.counters["rows"] = double(outline->numberOfRows());
  state.counters["live_rows"] = double(outline->numberOfMadeRows());

  std::vector<PlainNode> plain(100);
  for (auto& chapter : plain)
    chapter.children.resize(99);
  std::vector<const PlainNode*> rows;
  std::vector<double> tops;
  runBaseline(state, [&] {
    rows.clear();
    flatten(plain, rows);
    tops.assign(rows.size() + 1, 0);
    for (std::size_t i = 0; i < rows.size(); ++i)
      tops[i + 1] = tops[i] + 26;
    benchmark::DoNotOptimize(tops.back());
  });
}
BENCHMARK(BM_OutlineOf10000ItemsExpandedInOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
