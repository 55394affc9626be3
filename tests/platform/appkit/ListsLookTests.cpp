// A window of a long table, an outline and a grid, each in a scroll view, captured
// offscreen for a person to look at (lists.png beside the test program).
#include "KitTestSupport.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSCollectionView.h"
#include "platform/appkit/controls/NSOutlineView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/controls/NSTableCellView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTableView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::shared_ptr<NSTableCellView> labelled(const std::string& text)
{
  auto cell = make<NSTableCellView>();
  auto label = NSTextField::labelWithString(text);
  label->setFrame({4, 3, 200, 18});
  cell->addSubview(label);
  cell->setTextField(label);
  return cell;
}

class Numbers : public NSTableViewDataSource, public NSTableViewDelegate, public NSObject {
public:
  long numberOfRows(NSTableView&) override { return 10000; }
  std::shared_ptr<NSView> tableView(NSTableView& table, NSTableColumn*, long row) override
  {
    auto cell = std::static_pointer_cast<NSTableCellView>(table.makeView("row", {}));
    cell->textField()->setStringValue("Row " + std::to_string(row));
    return cell;
  }
};

class Chapter : public NSObject {
public:
  explicit Chapter(std::string title) : title(std::move(title)) {}
  std::string title;
  std::vector<std::shared_ptr<Chapter>> sections;
};

class Contents : public NSOutlineViewDataSource, public NSOutlineViewDelegate, public NSObject {
public:
  Contents()
  {
    for (int c = 1; c <= 6; ++c) {
      auto chapter = std::make_shared<Chapter>("Chapter " + std::to_string(c));
      for (int s = 1; s <= 3; ++s)
        chapter->sections.push_back(std::make_shared<Chapter>("Section " + std::to_string(c) + "." + std::to_string(s)));
      chapters.push_back(chapter);
    }
  }
  const std::vector<std::shared_ptr<Chapter>>& of(const NSOutlineItem& item) const
  {
    return item ? static_cast<Chapter*>(item.get())->sections : chapters;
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
    return !static_cast<Chapter*>(item.get())->sections.empty();
  }
  std::shared_ptr<NSView> outlineView(NSOutlineView&, NSTableColumn*, const NSOutlineItem& item) override
  {
    return labelled(static_cast<Chapter*>(item.get())->title);
  }
  std::vector<std::shared_ptr<Chapter>> chapters;
};

class Swatch : public NSCollectionViewItem {
public:
  void loadView() override
  {
    auto view = make<NSView>();
    view->setWantsLayer(true);
    setView(view);
  }
  void setSelected(bool selected) override
  {
    NSCollectionViewItem::setSelected(selected);
    view()->layer()->setBorderWidth(selected ? 3 : 0);
    view()->layer()->setBorderColor(CGColor{0, 0, 0, 1});
  }
};

class Swatches : public NSCollectionViewDataSource, public NSObject {
public:
  long numberOfSections(NSCollectionView&) override { return 3; }
  long collectionViewNumberOfItemsInSection(NSCollectionView&, long section) override { return 7 + section; }
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& view,
                                                                                 const IndexPath& at) override
  {
    auto item = view.makeItem("swatch", at);
    item->view()->layer()->setBackgroundColor(
        CGColor{0.2 + 0.25 * double(at.section()), 0.4, 0.9 - 0.08 * double(at.item()), 1});
    item->view()->layer()->setCornerRadius(6);
    return item;
  }
  std::shared_ptr<NSView> collectionViewViewForSupplementaryElementOfKind(NSCollectionView& view,
                                                                         const std::string& kind,
                                                                         const IndexPath& at) override
  {
    auto header = view.makeSupplementaryView(kind, "title", at);
    std::static_pointer_cast<NSTableCellView>(header)->textField()->setStringValue("Shelf " +
                                                                                   std::to_string(at.section() + 1));
    return header;
  }
};

std::shared_ptr<NSScrollView> scrollViewAt(NSRect frame, const std::shared_ptr<NSWindow>& window)
{
  auto scrollView = make<NSScrollView>(frame);
  scrollView->setHasVerticalScroller(true);
  scrollView->setBorderType(NSBorderType::lineBorder);
  window->contentView()->addSubview(scrollView);
  return scrollView;
}

bool near(const CGColor& a, const CGColor& b, double tolerance = 0.06)
{
  return std::abs(a.red - b.red) < tolerance && std::abs(a.green - b.green) < tolerance &&
         std::abs(a.blue - b.blue) < tolerance;
}

} // namespace

TEST(ListsLook, ATableAnOutlineAndAGridInScrollViews)
{
  auto window = makeTestWindow({760, 320});

  auto tableScroll = scrollViewAt({10, 10, 220, 300}, window);
  auto table = make<NSTableView>(NSRect{0, 0, 200, 300});
  table->addTableColumn(std::make_shared<NSTableColumn>("number"));
  table->register_([] { return labelled(""); }, "row");
  auto numbers = make<Numbers>();
  table->setDataSource(numbers);
  table->setDelegate(numbers);
  tableScroll->setDocumentView(table);
  table->reloadData();
  table->selectRowIndexes(IndexSet(5002), false);
  table->scrollRowToVisible(5000);
  table->scrollRowToVisible(5009);

  auto outlineScroll = scrollViewAt({240, 10, 220, 300}, window);
  auto outline = make<NSOutlineView>(NSRect{0, 0, 200, 300});
  outline->addTableColumn(std::make_shared<NSTableColumn>("title"));
  auto contents = make<Contents>();
  outline->setDataSource(contents);
  outline->setDelegate(contents);
  outlineScroll->setDocumentView(outline);
  outline->expandItem(contents->chapters[0]);
  outline->expandItem(contents->chapters[2]);

  auto gridScroll = scrollViewAt({470, 10, 280, 300}, window);
  auto grid = make<NSCollectionView>(NSRect{0, 0, 260, 300});
  auto layout = std::static_pointer_cast<NSCollectionViewFlowLayout>(grid->collectionViewLayout());
  layout->setItemSize({56, 56});
  layout->setHeaderReferenceSize({0, 26});
  layout->setSectionInset({4, 8, 8, 8});
  grid->register_([]() -> std::shared_ptr<NSCollectionViewItem> { return std::make_shared<Swatch>(); }, "swatch");
  grid->register_([]() -> std::shared_ptr<NSView> { return labelled(""); }, NSCollectionView::elementKindSectionHeader,
                  "title");
  auto swatches = make<Swatches>();
  grid->setDataSource(swatches);
  gridScroll->setDocumentView(grid);
  grid->reloadData();
  grid->selectItems({IndexPath(1, 0)}, {NSCollectionViewScrollPosition::none});

  window->makeKeyAndOrderFront({});
  window->makeFirstResponder(table);
  auto frame = FrameCapture::of(*window);
  const auto picture = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lists.png";
  ASSERT_TRUE(frame.savePNG(picture.c_str())) << picture;

  EXPECT_EQ(tableScroll->documentVisibleRect().maxY(), table->rect(5009).maxY());
  EXPECT_LE(table->numberOfMadeRows(), 24) << "two screens of rows";
  EXPECT_EQ(table->frame().width(), tableScroll->contentView()->frame().width()) << "the column fills the clip view";
  // The selected row (5002) is the third row shown, shaded; the next one is not.
  const NSRect selected = table->convertTo(table->rect(5002), nullptr);
  const int y = 320 - int(selected.midY());
  const CGColor shaded = frame.pixel(180, y), plain = frame.pixel(180, y + 26);
  EXPECT_LT(shaded.red, plain.red - 0.1) << y;
  EXPECT_TRUE(near(plain, {1, 1, 1, 1}));
  // Chapter 2 is collapsed: its triangle points right, its row shows no section.
  EXPECT_EQ(outline->row(contents->chapters[1]->sections[0]), -1);
  // The first swatch of the grid, under the first shelf's title.
  const NSRect swatch = grid->convertTo(grid->frameForItem(IndexPath(0, 0)), nullptr);
  const CGColor colour = frame.pixel(int(swatch.midX()), 320 - int(swatch.midY()));
  EXPECT_TRUE(near(colour, {0.2, 0.4, 0.9, 1})) << colour.red << " " << colour.green << " " << colour.blue;
}
