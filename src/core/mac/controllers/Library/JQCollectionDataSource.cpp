#include "core/mac/controllers/Library/JQCollectionDataSource.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/FocusableBookProtocol.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQCollectionDataSourceItem.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/ViewTreeHelpers.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"

// Base

long JQCollectionDataSource::collectionViewNumberOfItemsInSection(NSCollectionView& collectionView, long)
{
  assertMainThread("JQCollectionDataSource.numberOfItemsInSection");
  return dynamic_cast<JQCollectionView*>(&collectionView) ? numberOfItems() : 0;
}

std::shared_ptr<NSCollectionViewItem>
JQCollectionDataSource::collectionViewItemForRepresentedObjectAt(NSCollectionView& collectionView,
                                                                 const IndexPath& indexPath)
{
  assertMainThread("JQCollectionDataSource.itemForRepresentedObjectAt");
  auto item = collectionView.makeItem(BookCardViewItem::identifier, indexPath);
  if (auto card = std::dynamic_pointer_cast<BookCardViewItem>(item))
    card->prepareForReuse();
  return item;
}

void JQCollectionDataSource::collectionViewDidDeselectItemsAt(NSCollectionView& collectionView,
                                                              const std::set<IndexPath>& indexPaths)
{
  assertMainThread("JQCollectionDataSource.didDeselectItemsAt");
  if (auto view = dynamic_cast<JQCollectionView*>(&collectionView))
    view->unfocusItems(indexPaths);
}

void JQCollectionDataSource::collectionViewDidSelectItemsAt(NSCollectionView& collectionView,
                                                            const std::set<IndexPath>& indexPaths)
{
  assertMainThread("JQCollectionDataSource.didSelectItemsAt");
  if (auto view = dynamic_cast<JQCollectionView*>(&collectionView))
    view->selectAndScroll(indexPaths);
}

std::optional<NSSize>
JQCollectionDataSource::collectionViewReferenceSizeForHeaderInSection(NSCollectionView&, NSCollectionViewLayout&, long)
{
  return NSZeroSize;
}

std::optional<NSSize> JQCollectionDataSource::collectionViewSizeForItemAt(NSCollectionView&, NSCollectionViewLayout&,
                                                                          const IndexPath&)
{
  return NSSize{bookCardWidth, bookCardHeight};
}

void JQCollectionDataSource::emptyAndReload(NSCollectionView& collectionView)
{
  auto keep = collectionView.shared_from_this();
  const auto subviews = collectionView.subviews();
  for (const auto& subview : subviews)
    subview->removeFromSuperview();
  collectionView.reloadData();
}

// The grid

void GridViewDataSource::configureSwimLaneDataSource(
    std::vector<std::shared_ptr<BookViewModel>> books, std::shared_ptr<JQCollectionView> collectionView,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
    const std::shared_ptr<JQSwimLaneParentProtocol>& parentDelegate,
    const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator, FocusMethod focusMethod)
{
  assertMainThread("GridViewDataSource.configureSwimLaneDataSource");
  this->collectionView = std::move(collectionView);
  this->libraryCoordinator = libraryCoordinator;
  this->parentDelegate = parentDelegate;
  this->bookOptionsMenuCoordinator = bookOptionsMenuCoordinator;
  this->focusMethod = std::move(focusMethod);
  setBooks(std::move(books));
}

void GridViewDataSource::setBooks(std::vector<std::shared_ptr<BookViewModel>> books)
{
  assertMainThread("GridViewDataSource.setBooks");
  bookList = std::move(books);
  ++booksVersion_;
  if (!collectionView)
    return;
  std::weak_ptr<GridViewDataSource> weakSelf = std::static_pointer_cast<GridViewDataSource>(shared_from_this());
  DispatchQueue::main().async([weakSelf] {
    auto self = weakSelf.lock();
    // A reload since (the owner's first) already made the cards of these books.
    if (!self || !self->collectionView || self->shownVersion_ == self->booksVersion_)
      return;
    emptyAndReload(*self->collectionView);
  });
}

long GridViewDataSource::collectionViewNumberOfItemsInSection(NSCollectionView& collectionView, long section)
{
  if (collectionView.dataSource().get() == this)
    shownVersion_ = booksVersion_;
  return JQCollectionDataSource::collectionViewNumberOfItemsInSection(collectionView, section);
}

std::shared_ptr<BookContentSearchResultsViewModel> GridViewDataSource::contentMatch(const BookViewModel&) const
{
  return nullptr;
}

std::shared_ptr<NSCollectionViewItem>
GridViewDataSource::collectionViewItemForRepresentedObjectAt(NSCollectionView& collectionView,
                                                             const IndexPath& indexPath)
{
  assertMainThread("GridViewDataSource.itemForRepresentedObjectAt");
  auto item = collectionView.makeItem(BookCardViewItem::identifier, indexPath);
  auto card = std::dynamic_pointer_cast<BookCardViewItem>(item);
  if (!card || indexPath.count() != 2 || indexPath.section() != 0 || indexPath.item() >= bookList.size())
    return item;
  card->prepareForReuse();
  const auto& book = bookList[indexPath.item()];
  const JQCollectionDataSourceItem record(libraryCoordinator, book, book ? contentMatch(*book) : nullptr,
                                          parentDelegate, cardQuery(), indexPath);
  auto view = std::dynamic_pointer_cast<JQCollectionView>(collectionView.shared_from_this());
  auto parentVC = std::dynamic_pointer_cast<FocusableBookProtocol>(parentViewController(collectionView));
  card->configure(record, view, parentVC, bookOptionsMenuCoordinator.lock(), focusMethod);
  return item;
}

// The title results

std::shared_ptr<BookContentSearchResultsViewModel> TitleMatchDataSource::contentMatch(const BookViewModel& book) const
{
  for (auto match = contentMatches.rbegin(); match != contentMatches.rend(); ++match)
    if (*match && (*match)->bookViewModel && *(*match)->bookViewModel == book)
      return *match;
  return nullptr;
}
