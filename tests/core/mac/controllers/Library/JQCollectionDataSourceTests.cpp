#include "ui/KitWindow.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/FocusableBookProtocol.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQCollectionDataSourceItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQSwimLaneParentProtocol.h"
#include "core/mac/controllers/Library/JQCollectionDataSource.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "support/BookViewModelOf.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/testing/TestEvents.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace jq_collection_data_source_tests {

namespace {

// What a card was configured with, read while the record still lives.
struct Configured {
  std::shared_ptr<LibraryCoordinator> libraryCoordinator;
  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<BookContentSearchResultsViewModel> contentMatch;
  std::shared_ptr<JQSwimLaneParentProtocol> parentDelegate;
  std::string query;
  IndexPath indexPath;
  std::shared_ptr<JQCollectionView> collectionView;
  std::shared_ptr<FocusableBookProtocol> parentVC;
  std::shared_ptr<BookOptionsMenuCoordinator> menu;
  BookCardViewItem::FocusMethod focusMethod;
};

class Card : public BookCardViewItem {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 238, 412})); }
  void prepareForReuse() override { ++prepared; }
  void configure(const JQCollectionDataSourceItem& item, const std::shared_ptr<JQCollectionView>& collectionView,
                 const std::shared_ptr<FocusableBookProtocol>& parentVC,
                 const std::shared_ptr<BookOptionsMenuCoordinator>& menu, const FocusMethod& focusMethod) override
  {
    configured.push_back({item.libraryCoordinator.lock(), item.bookViewModel.lock(), item.contentSearchresults.lock(),
                          item.parentDelegate.lock(), item.query, item.indexPath, collectionView, parentVC, menu,
                          focusMethod});
  }
  void showFocus(bool focused) override { this->focused = focused; }

  int prepared = 0;
  bool focused = false;
  std::vector<Configured> configured;
};

// The screen that owns the grid.
class Owner : public NSViewController, public FocusableBookProtocol, public JQSwimLaneParentProtocol {
public:
  void loadView() override { setView(make<NSView>(NSRect{0, 0, 800, 900})); }
};

std::shared_ptr<LibraryCoordinator> coordinator()
{
  return std::make_shared<LibraryCoordinator>(nullptr, nullptr, nullptr, "", false, "", "", false, false, "", "", false,
                                              false, "ocean");
}

struct Shelf {
  Shelf() : kit({800, 900})
  {
    owner = make<Owner>();
    kit.add(owner->view());
    view = make<JQCollectionView>(NSRect{0, 0, 800, 900});
    view->setSelectable(true);
    view->register_([] { return make<Card>(); }, "BookCardViewItem");
    owner->view()->addSubview(view);
  }
  template <class Source>
  std::shared_ptr<Source> source()
  {
    auto made = std::make_shared<Source>();
    view->setDataSource(made);
    view->setDelegate(made);
    made->configureSwimLaneDataSource(
        books, view, library, owner, menu,
        [this](const std::shared_ptr<BookViewModel>& book) { focusedBooks.push_back(book); });
    return made;
  }
  std::shared_ptr<Card> card(std::size_t item) const
  {
    return std::dynamic_pointer_cast<Card>(view->item(IndexPath(item, 0)));
  }

  KitWindow kit;
  std::shared_ptr<Owner> owner;
  std::shared_ptr<JQCollectionView> view;
  std::vector<std::shared_ptr<BookViewModel>> books{bookViewModelOf("a"), bookViewModelOf("b"), bookViewModelOf("c")};
  std::shared_ptr<LibraryCoordinator> library = coordinator();
  std::shared_ptr<BookOptionsMenuCoordinator> menu = std::make_shared<BookOptionsMenuCoordinator>();
  std::vector<std::shared_ptr<BookViewModel>> focusedBooks;
};

void nextTurn() { VirtualScheduler::current().runUntilIdle(); }

// A book's content-search results without matches, whether they are made from the book
// alone or also told its name and author.
template <class Results = BookContentSearchResultsViewModel>
std::shared_ptr<Results> resultsOf(std::shared_ptr<BookViewModel> book)
{
  if constexpr (std::is_constructible_v<Results, std::shared_ptr<JQBookSearchResults>, std::shared_ptr<BookViewModel>>)
    return std::make_shared<Results>(nullptr, std::move(book));
  else
    return std::make_shared<Results>("", "", nullptr, std::move(book));
}

TEST(GridViewDataSource, GivesEveryCardItsBookAndWhatTheShelfHandsOn)
{
  Shelf shelf;
  auto grid = shelf.source<GridViewDataSource>();
  EXPECT_EQ(grid->collectionViewNumberOfItemsInSection(*shelf.view, 0), 3) << "counted at once";
  nextTurn();
  ASSERT_EQ(shelf.view->numberOfItems(0), 3);
  for (std::size_t i = 0; i < 3; ++i) {
    auto card = shelf.card(i);
    ASSERT_TRUE(card) << i;
    ASSERT_EQ(card->configured.size(), 1u) << i;
    const auto& c = card->configured[0];
    EXPECT_EQ(c.book, shelf.books[i]);
    EXPECT_EQ(c.indexPath, IndexPath(i, 0));
    EXPECT_EQ(c.libraryCoordinator, shelf.library);
    EXPECT_EQ(c.parentDelegate, std::static_pointer_cast<JQSwimLaneParentProtocol>(shelf.owner));
    EXPECT_EQ(c.parentVC, std::static_pointer_cast<FocusableBookProtocol>(shelf.owner)) << "found up the responders";
    EXPECT_EQ(c.menu, shelf.menu);
    EXPECT_EQ(c.collectionView, shelf.view);
    EXPECT_FALSE(c.contentMatch) << "a shelf card shows no search match";
    EXPECT_EQ(c.query, "");
    EXPECT_GE(card->prepared, 1) << "reset before it is configured";
    ASSERT_TRUE(c.focusMethod);
    c.focusMethod(c.book);
  }
  EXPECT_EQ(shelf.focusedBooks, shelf.books) << "the cards reach the shelf's focus callback";
  EXPECT_EQ(shelf.view->frameForItem(IndexPath(2, 0)).size, (NSSize{238, 412})) << "a book card's size";
}

TEST(GridViewDataSource, NewBooksReloadOnTheNextTurnWithTheLatestList)
{
  Shelf shelf;
  auto grid = shelf.source<GridViewDataSource>();
  nextTurn();
  grid->setBooks({bookViewModelOf("x")});
  grid->setBooks({bookViewModelOf("y"), bookViewModelOf("z")});
  EXPECT_EQ(grid->numberOfItems(), 2) << "the count follows at once";
  EXPECT_EQ(shelf.card(2)->configured.back().book, shelf.books[2]) << "the cards wait for the reload";
  nextTurn();
  ASSERT_EQ(shelf.view->numberOfItems(0), 2);
  EXPECT_EQ(shelf.card(0)->configured.back().book->bookid(), "y");
  EXPECT_EQ(shelf.card(1)->configured.back().book->bookid(), "z");
  EXPECT_FALSE(shelf.card(2));

  grid->setBooks({});
  EXPECT_EQ(grid->numberOfItems(), 0);
  nextTurn();
  EXPECT_EQ(shelf.view->numberOfItems(0), 0);
  EXPECT_EQ(shelf.view->numberOfMadeElements(), 0) << "no cards left";
  EXPECT_TRUE(shelf.view->subviews().empty());
}

TEST(GridViewDataSource, AReloadBeforeTheNextTurnLeavesTheCardsConfiguredOnce)
{
  Shelf shelf;
  auto grid = shelf.source<GridViewDataSource>();
  // As the grid's owner reloads right after handing the books over.
  shelf.view->performBatchUpdates([&] { shelf.view->reloadData(); }, nullptr);
  const auto first = shelf.card(0);
  ASSERT_TRUE(first);
  const auto configured = first->configured.size();
  nextTurn();
  EXPECT_EQ(shelf.card(0), first);
  EXPECT_EQ(first->configured.size(), configured) << "the books were shown already";
  grid->setBooks({bookViewModelOf("x")});
  nextTurn();
  EXPECT_EQ(shelf.card(0)->configured.back().book->bookid(), "x") << "new books still reload";
}

TEST(GridViewDataSource, WithoutACollectionViewOnlyKeepsTheBooks)
{
  auto grid = std::make_shared<GridViewDataSource>();
  grid->setBooks({bookViewModelOf("a")});
  nextTurn();
  EXPECT_EQ(grid->numberOfItems(), 1);
  auto other = make<NSCollectionView>();
  EXPECT_EQ(grid->collectionViewNumberOfItemsInSection(*other, 0), 0) << "counts for its own kind of view only";
}

TEST(GridViewDataSource, HoldsTheCoordinatorsAndTheOwnerWeakly)
{
  Shelf shelf;
  auto grid = shelf.source<GridViewDataSource>();
  nextTurn();
  for (std::size_t i = 0; i < 3; ++i)
    shelf.card(i)->configured.clear();
  shelf.library.reset();
  shelf.menu.reset();
  grid->setBooks(shelf.books);
  nextTurn();
  const auto& c = shelf.card(0)->configured.back();
  EXPECT_FALSE(c.libraryCoordinator);
  EXPECT_FALSE(c.menu);
  EXPECT_TRUE(c.parentDelegate);
}

TEST(GridViewDataSource, IndexPathsOutsideTheBooksAndForeignItemsComeUnconfigured)
{
  Shelf shelf;
  auto grid = shelf.source<GridViewDataSource>();
  nextTurn();
  for (const IndexPath& at : {IndexPath(3, 0), IndexPath(0, 1), IndexPath{0}}) {
    auto item = std::dynamic_pointer_cast<Card>(grid->collectionViewItemForRepresentedObjectAt(*shelf.view, at));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->configured.empty());
  }
  shelf.view->register_([] { return make<JQCollectionViewItem>(); }, "BookCardViewItem");
  auto plain = make<JQCollectionView>();
  plain->register_([] { return make<JQCollectionViewItem>(); }, "BookCardViewItem");
  EXPECT_TRUE(grid->collectionViewItemForRepresentedObjectAt(*plain, IndexPath(0, 0))) << "answered as made";
}

TEST(GridViewDataSource, AClickSelectsTheCardAndShowsItsFocus)
{
  Shelf shelf;
  auto grid = shelf.source<GridViewDataSource>();
  nextTurn();
  const NSRect second = shelf.view->frameForItem(IndexPath(1, 0));
  TestEvents::click(*shelf.view, {second.midX(), second.midY()});
  EXPECT_EQ(shelf.view->selectionIndexPaths(), (std::set<IndexPath>{IndexPath(1, 0)}));
  EXPECT_TRUE(shelf.card(1)->focused);
  const NSRect first = shelf.view->frameForItem(IndexPath(0, 0));
  TestEvents::click(*shelf.view, {first.midX(), first.midY()});
  EXPECT_EQ(shelf.view->selectionIndexPaths(), (std::set<IndexPath>{IndexPath(0, 0)}));
  EXPECT_TRUE(shelf.card(0)->focused);
  EXPECT_FALSE(shelf.card(1)->focused) << "deselected, its focus hidden";
}

TEST(TitleMatchDataSource, HandsEachCardTheQueryAndTheBooksLastContentMatch)
{
  Shelf shelf;
  auto titles = shelf.source<TitleMatchDataSource>();
  const auto earlier = resultsOf(shelf.books[1]), onA = resultsOf(shelf.books[0]), later = resultsOf(shelf.books[1]);
  // Another view model of the same book counts as the same book.
  const auto ofC = resultsOf(bookViewModelOf("c"));
  titles->query = "river";
  titles->contentMatches = {earlier, onA, later, ofC};
  nextTurn();
  const std::map<std::size_t, std::shared_ptr<BookContentSearchResultsViewModel>> expected{
      {0, onA}, {1, later}, {2, ofC}};
  for (const auto& [item, wanted] : expected) {
    const auto& c = shelf.card(item)->configured.back();
    EXPECT_EQ(c.contentMatch, wanted) << item;
    EXPECT_EQ(c.query, "river") << item;
  }
  titles->contentMatches = {onA};
  titles->setBooks(shelf.books);
  nextTurn();
  EXPECT_FALSE(shelf.card(1)->configured.back().contentMatch) << "a book without a match gets none";
}

} // namespace

}  // namespace jq_collection_data_source_tests
