#include "ui/KitWindow.h"

#include "core/mac/controllers/Library/FigurePickerViewControllerDataSource.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserCollectionViewItem.h"
#include "core/mac/controllers/Reader/FigureViewer/FigureChooserHeaderView.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/shared/viewmodels/FigureViewModel.h"
#include "core/shared/viewmodels/TableOfContentsItemViewModel.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/testing/TestEvents.h"
#include "platform/lexivane/books/JQTableOfContentsCollection.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/logging/LogCapture.h"
#include "support/lexivane/FakeFigures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Tile : public FigureChooserCollectionViewItem {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 84, 84})); }
  void prepareForReuse() override { ++prepared; }
  void configure(const std::shared_ptr<FigureViewModel>& figure, const IndexPath& indexPath,
                 ParentAction parentAction) override
  {
    this->figure = figure;
    this->indexPath = indexPath;
    action = std::move(parentAction);
  }
  void showFocus(bool focused) override { this->focused = focused; }

  int prepared = 0;
  bool focused = false;
  std::shared_ptr<FigureViewModel> figure;
  IndexPath indexPath;
  ParentAction action;
};

class Header : public FigureChooserHeaderView {
public:
  using FigureChooserHeaderView::FigureChooserHeaderView;
  void setTitle(const std::string& title) override { this->title = title; }
  std::string title = "unset";
};

// Chapters with the given numbers of figures.
std::vector<FiguresInTOCItem> chapters(const std::vector<int>& figureCounts)
{
  auto navigation = std::make_shared<BookNavigation>();
  for (std::size_t i = 0; i < figureCounts.size(); ++i) {
    BookNavigation::Entry entry;
    entry.title = "Chapter " + std::to_string(i + 1);
    entry.location = JQBookLocation("b", std::int32_t(i + 1), "c", 0);
    navigation->entries.push_back(entry);
    navigation->topLevel.push_back(std::int32_t(i + 1));
  }
  navigation->hasTableOfContents = true;
  auto toc = std::make_shared<JQTableOfContentsCollection>(navigation, nullptr);
  std::vector<FiguresInTOCItem> all;
  const auto tokens = toc->tokens(0);
  for (std::size_t i = 0; i < figureCounts.size(); ++i) {
    FiguresInTOCItem chapter{std::make_shared<TableOfContentsItemViewModel>(toc, tokens.at(i)), {}};
    std::vector<FakeFigureCollection::Figure> records;
    for (int f = 0; f < figureCounts[i]; ++f)
      records.push_back({"Figure " + std::to_string(i + 1) + "." + std::to_string(f + 1), "", "",
                         JQBookLocation("b", 1, "c", 0), ""});
    const auto collection = std::make_shared<FakeFigureCollection>(records);
    for (const auto& token : collection->tokens())
      chapter.figures.push_back(std::make_shared<FigureViewModel>(collection, token));
    all.push_back(std::move(chapter));
  }
  return all;
}

struct Picker {
  Picker() : kit({600, 600})
  {
    view = kit.add(make<JQCollectionView>(NSRect{0, 0, 600, 600}));
    view->setSelectable(true);
    view->overrideTabHandling = false;
    view->register_([] { return make<Tile>(); }, "FigureChooserCollectionViewItem");
    view->register_([] { return make<Header>(NSRect{}); }, NSCollectionView::elementKindSectionHeader,
                    "FigureChooserHeaderView");
    source = std::make_shared<FigurePickerViewControllerDataSource>();
    view->setDataSource(source);
    view->setDelegate(source);
  }
  std::shared_ptr<Tile> tile(std::size_t item, std::size_t section) const
  {
    return std::dynamic_pointer_cast<Tile>(view->item(IndexPath(item, section)));
  }
  std::string header(std::size_t section) const
  {
    auto made = std::dynamic_pointer_cast<Header>(
        view->supplementaryView(NSCollectionView::elementKindSectionHeader, IndexPath(0, section)));
    return made ? made->title : "no header";
  }

  KitWindow kit;
  std::shared_ptr<JQCollectionView> view;
  std::shared_ptr<FigurePickerViewControllerDataSource> source;
  std::vector<IndexPath> activated;
};

TEST(FigurePickerViewControllerDataSource, ShowsAChapterPerSectionAndAFigurePerTile)
{
  Picker picker;
  const auto figures = chapters({2, 1});
  picker.source->configure(figures, picker.view, [&](const IndexPath& at) { picker.activated.push_back(at); });
  ASSERT_EQ(picker.view->numberOfSections(), 2) << "reloaded at once";
  EXPECT_EQ(picker.view->numberOfItems(0), 2);
  EXPECT_EQ(picker.view->numberOfItems(1), 1);
  EXPECT_EQ(picker.header(0), "Chapter 1");
  EXPECT_EQ(picker.header(1), "Chapter 2");
  for (const auto& [item, section] : {std::pair<std::size_t, std::size_t>{0, 0}, {1, 0}, {0, 1}}) {
    auto tile = picker.tile(item, section);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->figure, figures[section].figures[item]);
    EXPECT_EQ(tile->indexPath, IndexPath(item, section));
    EXPECT_GE(tile->prepared, 1);
    ASSERT_TRUE(tile->action);
    tile->action(IndexPath(item, section));
  }
  EXPECT_EQ(picker.activated, (std::vector<IndexPath>{IndexPath(0, 0), IndexPath(1, 0), IndexPath(0, 1)}));
  EXPECT_EQ(picker.view->frameForItem(IndexPath(0, 1)).size, (NSSize{84, 84}));
  auto header = picker.view->supplementaryView(NSCollectionView::elementKindSectionHeader, IndexPath(0, 1));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().size.height, 35);
}

TEST(FigurePickerViewControllerDataSource, SectionsPastTheEndAreEmptyWithAnEmptyTitle)
{
  Picker picker;
  picker.source->configure(chapters({1}), picker.view, nullptr);
  EXPECT_EQ(picker.source->collectionViewNumberOfItemsInSection(*picker.view, 3), 0);
  EXPECT_EQ(picker.source->collectionViewNumberOfItemsInSection(*picker.view, -1), 0);
  auto header = std::dynamic_pointer_cast<Header>(picker.source->collectionViewViewForSupplementaryElementOfKind(
      *picker.view, NSCollectionView::elementKindSectionFooter, IndexPath(0, 3)));
  ASSERT_TRUE(header) << "a section header whatever the kind asked for";
  EXPECT_EQ(header->title, "");
  auto tile = std::dynamic_pointer_cast<Tile>(
      picker.source->collectionViewItemForRepresentedObjectAt(*picker.view, IndexPath(4, 0)));
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile->figure) << "made, not configured";
  picker.tile(0, 0)->action(IndexPath(0, 0)); // no action method: nothing happens
}

TEST(FigurePickerViewControllerDataSource, NewFiguresLeaveNoneSelected)
{
  Picker picker;
  picker.source->configure(chapters({3}), picker.view, nullptr);
  const NSRect second = picker.view->frameForItem(IndexPath(1, 0));
  TestEvents::click(*picker.view, {second.midX(), second.midY()});
  EXPECT_EQ(picker.view->selectionIndexPaths(), (std::set<IndexPath>{IndexPath(1, 0)}));
  EXPECT_TRUE(picker.tile(1, 0)->focused) << "a click shows the focus";
  picker.source->setFigures(chapters({2, 2}));
  EXPECT_TRUE(picker.view->selectionIndexPaths().empty());
  EXPECT_EQ(picker.view->numberOfSections(), 2);
}

TEST(FigurePickerViewControllerDataSource, ATileActionOutlivingItsDataSourceDoesNothing)
{
  Picker picker;
  int calls = 0;
  picker.source->configure(chapters({1}), picker.view, [&](const IndexPath&) { ++calls; });
  auto tile = picker.tile(0, 0);
  auto action = tile->action;
  picker.view->setDataSource(nullptr);
  picker.source.reset();
  action(IndexPath(0, 0));
  EXPECT_EQ(calls, 0);
}

TEST(FigurePickerViewControllerDataSource, ArrowKeysWalkTheRealTilesWithTheirFocusFrameAndReturnOrSpaceChooses)
{
  LogCapture quiet; // the figures have no pictures to load
  KitWindow kit({600, 600});
  auto grid = kit.add(make<JQCollectionView>(NSRect{0, 0, 600, 600}));
  grid->setSelectable(true);
  grid->register_([] { return make<FigureChooserCollectionViewItem>(); }, FigureChooserCollectionViewItem::identifier);
  grid->register_([] { return make<FigureChooserHeaderView>(NSRect{0, 0, 600, 28}); },
                  NSCollectionView::elementKindSectionHeader, FigureChooserHeaderView::identifier);
  auto source = std::make_shared<FigurePickerViewControllerDataSource>();
  grid->setDataSource(source);
  grid->setDelegate(source);
  std::vector<IndexPath> chosen;
  constexpr int firstChapter = 24;
  source->configure(chapters({firstChapter, 3}), grid, [&](const IndexPath& at) { chosen.push_back(at); });
  kit.window->makeFirstResponder(grid);
  // The tiles whose frame shows the focus, in the grid's order, as "section.item".
  const auto framed = [&] {
    std::vector<std::string> list;
    for (long section = 0; section < grid->numberOfSections(); ++section)
      for (long item = 0; item < grid->numberOfItems(section); ++item) {
        const auto at = IndexPath(std::size_t(item), std::size_t(section));
        const auto tile = std::dynamic_pointer_cast<FigureChooserCollectionViewItem>(grid->item(at));
        if (tile && tile->focusView()->backgroundColor() == paletteBrandPrimary())
          list.push_back(std::to_string(section) + "." + std::to_string(item));
      }
    return list;
  };
  const auto press = [&](std::uint16_t key) {
    TestEvents::pressKey(*kit.window, key);
    VirtualScheduler::current().runUntilIdle();
  };
  using Paths = std::vector<std::string>;
  const long perRow = grid->itemsPerRow();
  ASSERT_GT(perRow, 1);
  ASSERT_LT(perRow, firstChapter) << "the first chapter takes two rows";

  EXPECT_EQ(framed(), Paths{"0.0"}) << "the grid takes the keyboard on its first tile";
  press(NSKeyCode::rightArrow);
  EXPECT_EQ(framed(), Paths{"0.1"}) << "one frame at a time";
  press(NSKeyCode::downArrow);
  EXPECT_EQ(framed(), Paths{"0." + std::to_string(1 + perRow)}) << "the tile below";
  press(NSKeyCode::upArrow);
  EXPECT_EQ(framed(), Paths{"0.1"});
  press(NSKeyCode::leftArrow);
  EXPECT_EQ(framed(), Paths{"0.0"});
  for (int i = 0; i < firstChapter; ++i)
    press(NSKeyCode::rightArrow);
  EXPECT_EQ(framed(), Paths{"1.0"}) << "on into the next chapter";
  EXPECT_TRUE(chosen.empty()) << "walking chooses nothing";

  press(NSKeyCode::returnKey);
  press(NSKeyCode::space);
  EXPECT_EQ(chosen, (std::vector<IndexPath>{IndexPath(0, 1), IndexPath(0, 1)})) << "Return and Space choose the framed tile";
  press(NSKeyCode::leftArrow);
  press(NSKeyCode::returnKey);
  EXPECT_EQ(chosen.back(), IndexPath(firstChapter - 1, 0)) << "back to the first chapter's last";
}

} // namespace
