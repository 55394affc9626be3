#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"
#include "core/mac/controllers/Library/JQCollectionDataSource.h"
#include "core/mac/controllers/Library/LibraryPageScenes.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/views/NSEvent.h"
#include "support/BookViewModelOf.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class CountingMenu : public BookOptionsMenuCoordinator {
public:
  std::shared_ptr<PopupWindows> currentPopup() const override
  {
    ++asked;
    return nullptr;
  }
  mutable int asked = 0;
};

struct Grid {
  explicit Grid(std::optional<std::string> groupName, bool withLibrary = true) : kit({800, 600})
  {
    registerLibraryPageScenes();
    grid = make<AppkitLibraryViewController>(NSCoder{});
    grid->loadViewIfNeeded();
    grid->view()->setFrame({0, 0, 800, 600});
    kit.add(grid->view());
    if (!withLibrary)
      library.reset();
    grid->configure(groupName, library, menu, nullptr);
  }
  void deliver(int count)
  {
    LibraryCoordinator::BookList list;
    for (int i = 0; i < count; ++i)
      list.push_back(bookViewModelOf("b" + std::to_string(i)));
    library->unfilteredBooklist.onNext(list);
    library->favoritesBooklist.onNext(list);
    VirtualScheduler::current().runUntilIdle();
  }
  std::string label() const { return grid->cardsCollectionView()->accessibilityLabel().value_or(""); }

  KitWindow kit;
  std::shared_ptr<LibraryCoordinator> library = std::make_shared<LibraryCoordinator>(
      nullptr, nullptr, nullptr, "", false, "", "", false, false, "", "", false, false, "ocean");
  std::shared_ptr<CountingMenu> menu = std::make_shared<CountingMenu>();
  std::shared_ptr<AppkitLibraryViewController> grid;
};

} // namespace

TEST(AppkitLibraryViewController, TheSpokenLabelCountsTheShelfsBooks)
{
  struct Case {
    std::optional<std::string> groupName;
    bool withLibrary;
    int books;
    const char* label;
  };
  const Case cases[] = {
      {std::nullopt, true, 0, "My Books (0)"},
      {std::nullopt, true, 12, "My Books (12)"},
      {"Favorites", true, 0, "Favorite Books (0)"},
      {"Favorites", true, 2, "Favorite Books (2)"},
      {std::nullopt, false, 0, "My Library"},
      {"Favorites", false, 0, "Favorites"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Grid shelf(c.groupName, c.withLibrary);
    if (c.withLibrary)
      shelf.deliver(c.books);
    EXPECT_EQ(shelf.label(), c.label);
    EXPECT_EQ(shelf.grid->gridViewDataSource() != nullptr, c.withLibrary) << "made on the next turn";
    if (c.withLibrary) {
      EXPECT_EQ(shelf.grid->cardsCollectionView()->numberOfItems(0), c.books);
    }
  }
}

TEST(AppkitLibraryViewController, TheLayoutIsOneCardSizeInRowsThirtyTwoApart)
{
  Grid shelf(std::nullopt);
  VirtualScheduler::current().runUntilIdle();
  ASSERT_TRUE(shelf.grid->cardViewFlowLayout());
  const auto& layout = *shelf.grid->cardViewFlowLayout();
  EXPECT_EQ(layout.itemSize().width, 238);
  EXPECT_EQ(layout.itemSize().height, 412);
  EXPECT_EQ(layout.minimumLineSpacing(), 32);
  EXPECT_EQ(layout.minimumInteritemSpacing(), 10);
  EXPECT_EQ(layout.sectionInset().left, 10);
}

TEST(AppkitLibraryViewController, OnlyTheFavoritesGridRestoresASelection)
{
  for (bool favorites : {false, true}) {
    Grid shelf(favorites ? std::optional<std::string>("Favorites") : std::nullopt);
    shelf.deliver(4);
    shelf.grid->selectBook(IndexPath(2, 0));
    const auto selected = shelf.grid->cardsCollectionView()->selectionIndexPaths();
    EXPECT_EQ(selected.count(IndexPath(2, 0)) == 1, favorites);
    shelf.grid->selectBook(std::nullopt);
  }
}

TEST(AppkitLibraryViewController, ScrollingClosesTheOptionsMenuOnlyWhileTheGridShows)
{
  Grid shelf(std::nullopt);
  const auto post = [&] {
    NotificationCenter::defaultCenter().post(NSScrollView::didLiveScrollNotification, shelf.grid->cardsScrollView());
  };
  shelf.grid->viewDidAppear();
  post();
  EXPECT_EQ(shelf.menu->asked, 1);
  shelf.grid->viewDidDisappear();
  post();
  EXPECT_EQ(shelf.menu->asked, 1);
}

TEST(AppkitLibraryViewController, WheelEventsGoToThePageFirstThenToTheGrid)
{
  KitWindow kit({400, 600});
  auto outer = make<BasicScrollView>(NSRect{0, 0, 400, 600});
  outer->setContentView(make<BasicClipView>(NSRect{0, 0, 400, 600}));
  auto page = make<FlippedBasicView>(NSRect{0, 0, 400, 900});
  outer->setDocumentView(page);
  auto inner = make<CustomInnerScrollView>(NSRect{0, 300, 400, 600});
  inner->setContentView(make<BasicClipView>(NSRect{0, 0, 400, 600}));
  inner->setDocumentView(make<FlippedBasicView>(NSRect{0, 0, 400, 2000}));
  page->addSubview(inner);
  kit.add(outer);
  inner->outerScrollView = outer;
  const auto down = NSEvent::scrollEvent({200, 300}, 0, kit.window, 0, -120, true, NSEventPhase::changed);
  const auto up = NSEvent::scrollEvent({200, 300}, 0, kit.window, 0, 120, true, NSEventPhase::changed);
  const auto pageY = [&] { return outer->contentView()->bounds().origin.y; };
  const auto gridY = [&] { return inner->contentView()->bounds().origin.y; };

  inner->scrollWheel(down);
  EXPECT_GT(pageY(), 0) << "the page scrolls first";
  EXPECT_EQ(gridY(), 0);
  for (int i = 0; i < 10; ++i)
    inner->scrollWheel(down);
  EXPECT_EQ(pageY(), 300) << "to its end";
  EXPECT_GT(gridY(), 0) << "then the grid";
  while (gridY() > 0)
    inner->scrollWheel(up);
  inner->scrollWheel(up);
  EXPECT_LT(pageY(), 300) << "an upward scroll at the grid's top goes back to the page";
}
