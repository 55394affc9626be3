#pragma once

#include "platform/appkit/controls/NSCollectionView.h"
#include "platform/foundation/NSObject.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BookContentSearchResultsViewModel;
class BookOptionsMenuCoordinator;
class BookViewModel;
class JQCollectionView;
class JQSwimLaneParentProtocol;
class LibraryCoordinator;

// Data source and flow-layout delegate of a JQCollectionView of book cards in one
// section. A click selects, scrolls to and shows the focus of the clicked item;
// deselecting hides its focus. The owner sets it as both the data source and the
// delegate and pushes new content to it; it observes nothing.
class JQCollectionDataSource : public NSObject,
                               public NSCollectionViewDataSource,
                               public NSCollectionViewDelegateFlowLayout {
public:
  // The count of a JQCollectionView; 0 for another view.
  long collectionViewNumberOfItemsInSection(NSCollectionView& collectionView, long section) override;
  // An unconfigured book card.
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& collectionView,
                                                                                 const IndexPath& indexPath) override;
  virtual long numberOfItems() const { return 0; }
  void collectionViewDidDeselectItemsAt(NSCollectionView& collectionView,
                                        const std::set<IndexPath>& indexPaths) override;
  void collectionViewDidSelectItemsAt(NSCollectionView& collectionView, const std::set<IndexPath>& indexPaths) override;
  // None: no headers.
  std::optional<NSSize> collectionViewReferenceSizeForHeaderInSection(NSCollectionView& collectionView,
                                                                      NSCollectionViewLayout& layout,
                                                                      long section) override;
  // The book card's size.
  std::optional<NSSize> collectionViewSizeForItemAt(NSCollectionView& collectionView, NSCollectionViewLayout& layout,
                                                    const IndexPath& indexPath) override;

protected:
  // New content: no view of the old content stays while the view reloads.
  static void emptyAndReload(NSCollectionView& collectionView);
};

// The library grid of book cards.
class GridViewDataSource : public JQCollectionDataSource {
public:
  using FocusMethod = std::function<void(const std::shared_ptr<BookViewModel>&)>;

  // Keeps the collection view; the coordinators and the parent are held weakly.
  void configureSwimLaneDataSource(std::vector<std::shared_ptr<BookViewModel>> books,
                                   std::shared_ptr<JQCollectionView> collectionView,
                                   const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                   const std::shared_ptr<JQSwimLaneParentProtocol>& parentDelegate,
                                   const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                   FocusMethod focusMethod);
  // Replaces the books at once; the collection view reloads on the next turn, with the
  // books then current, unless it has reloaded with them meanwhile.
  void setBooks(std::vector<std::shared_ptr<BookViewModel>> books);

  long numberOfItems() const override { return long(bookList.size()); }
  // The collection view reloads: it shows the current books from here on.
  long collectionViewNumberOfItemsInSection(NSCollectionView& collectionView, long section) override;
  // Book card i of bookList, configured.
  std::shared_ptr<NSCollectionViewItem> collectionViewItemForRepresentedObjectAt(NSCollectionView& collectionView,
                                                                                 const IndexPath& indexPath) override;

  std::shared_ptr<JQCollectionView> collectionView;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator;
  std::weak_ptr<JQSwimLaneParentProtocol> parentDelegate;
  std::vector<std::shared_ptr<BookViewModel>> bookList;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator;
  // Handed to every card, which calls it with its book when it shows its focus.
  FocusMethod focusMethod;

protected:
  // The content-search matches and the query a card of this book is given.
  virtual std::shared_ptr<BookContentSearchResultsViewModel> contentMatch(const BookViewModel& book) const;
  virtual std::string cardQuery() const { return {}; }

private:
  unsigned booksVersion_ = 0;
  unsigned shownVersion_ = 0;
};

// The title results of the library search: book cards that also carry the book's
// content-search matches and the query. The owner sets `query` and `contentMatches`
// right after configureSwimLaneDataSource, before the reload.
class TitleMatchDataSource : public GridViewDataSource {
public:
  std::string query;
  std::vector<std::shared_ptr<BookContentSearchResultsViewModel>> contentMatches;

protected:
  // The last of the book's matches, or none.
  std::shared_ptr<BookContentSearchResultsViewModel> contentMatch(const BookViewModel& book) const override;
  std::string cardQuery() const override { return query; }
};
