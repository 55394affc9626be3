#pragma once

#include "core/mac/controllers/Home Redesign/Shelfs/JQSwimLaneParentProtocol.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "platform/appkit/views/IndexPath.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/reactive/AnyCancellable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicClipView;
class BasicView;
class BookListViewController;
class BookOptionsMenuCoordinator;
class BookViewModel;
class GridViewDataSource;
class JQCollectionView;
class LibraryCoordinator;
class NSCollectionViewFlowLayout;

// The grid's scroll view inside the shelf page's own: wheel events go to the page
// until its document is scrolled to the end, and upward ones go back to it once the
// grid is at its top.
class CustomInnerScrollView : public BasicScrollView {
public:
  using BasicScrollView::BasicScrollView;

  std::weak_ptr<NSScrollView> outerScrollView;

  void scrollWheel(const NSEvent& event) override;
};

// The grid of book cards of one shelf page: it follows the shelf's book list, keeps
// its spoken label counting the books, closes an open options menu when it scrolls and
// hands the keyboard to the window when navigation runs off either end.
class AppkitLibraryViewController : public NSViewController, public JQSwimLaneParentProtocol {
public:
  explicit AppkitLibraryViewController(const NSCoder& coder);
  ~AppkitLibraryViewController() override;

  static constexpr CGFloat itemSpacing = 10, lineSpacing = 32;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear() override;
  void viewDidDisappear() override;

  virtual void startObservingLiveScroll();
  virtual void stopObservingLiveScroll();
  // Once, by the shelf page after the view has loaded.
  virtual void configure(const std::optional<std::string>& groupName,
                         const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                         const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                         const std::shared_ptr<BookListViewController>& bookListViewController);
  virtual void bindBookList();
  // The focus callback of the cards: the least scrolling that shows the book's card.
  virtual void scrollToBook(const std::shared_ptr<BookViewModel>& book);
  // Favorites only.
  virtual void selectBook(const std::optional<IndexPath>& indexPath);
  virtual void reloadBooks();
  virtual void setUpLayout();
  virtual void setUpCollectionView();

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<CustomInnerScrollView> cardsScrollView() const { return cardsScrollView_.get(); }
  std::shared_ptr<BasicClipView> cardsClipView() const { return cardsClipView_.get(); }
  std::shared_ptr<JQCollectionView> cardsCollectionView() const { return cardsCollectionView_.get(); }
  const std::shared_ptr<GridViewDataSource>& gridViewDataSource() const { return gridViewDataSource_; }
  const std::vector<std::shared_ptr<BookViewModel>>& bookList() const { return bookList_; }
  const std::shared_ptr<NSCollectionViewFlowLayout>& cardViewFlowLayout() const { return cardViewFlowLayout_; }

private:
  std::weak_ptr<AppkitLibraryViewController> weakSelf();
  void setUpDataSource();

  std::shared_ptr<BasicView> theView_;
  weak<CustomInnerScrollView> cardsScrollView_;
  weak<BasicClipView> cardsClipView_;
  weak<JQCollectionView> cardsCollectionView_;
  std::weak_ptr<LibraryCoordinator> libraryCoordinator_;
  Cancellables subscriptions_;
  std::shared_ptr<GridViewDataSource> gridViewDataSource_;
  std::vector<std::shared_ptr<BookViewModel>> bookList_;
  std::shared_ptr<NSCollectionViewFlowLayout> cardViewFlowLayout_;
  std::weak_ptr<BookOptionsMenuCoordinator> bookOptionsMenuCoordinator_;
  std::optional<std::string> groupName_;
  std::optional<NotificationCenter::Token> liveScrollObserver_;
  std::weak_ptr<BookListViewController> bookListViewController_;
};
