#include "core/mac/controllers/Home Redesign/Shelfs/AppkitLibraryViewController.h"

#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookListViewController.h"
#include "core/mac/controllers/Home Redesign/Shelfs/JQCollectionDataSourceItem.h"
#include "core/mac/controllers/Library/JQCollectionDataSource.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSCollectionViewLayout.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace {

// A page within this of its end counts as scrolled to it.
constexpr CGFloat endTolerance = 1;

bool isAtEnd(const NSClipView& clip)
{
  const CGFloat range = clip.documentRect().height() - clip.bounds().height();
  return clip.bounds().origin.y >= range - endTolerance;
}

} // namespace

void CustomInnerScrollView::scrollWheel(const NSEvent& event)
{
  const auto outer = outerScrollView.lock();
  if (!outer) {
    BasicScrollView::scrollWheel(event);
    return;
  }
  if (const auto outerClip = outer->contentView(); outerClip && !isAtEnd(*outerClip)) {
    outer->scrollWheel(event);
    return;
  }
  const auto clip = contentView();
  if (event.scrollingDeltaY() > 0 && clip && clip->bounds().origin.y <= 0) {
    outer->scrollWheel(event);
    return;
  }
  BasicScrollView::scrollWheel(event);
}

AppkitLibraryViewController::AppkitLibraryViewController(const NSCoder& coder) : NSViewController(coder) {}

AppkitLibraryViewController::~AppkitLibraryViewController() { stopObservingLiveScroll(); }

std::weak_ptr<AppkitLibraryViewController> AppkitLibraryViewController::weakSelf()
{
  return std::static_pointer_cast<AppkitLibraryViewController>(shared_from_this());
}

void AppkitLibraryViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 1000, 700});
  auto scroll = make<CustomInnerScrollView>(NSRect{0, 0, 1000, 700});
  auto clip = make<BasicClipView>(NSRect{0, 0, 1000, 700});
  scroll->setContentView(clip);
  scroll->setHasVerticalScroller(true);
  auto grid = make<JQCollectionView>(NSRect{0, 0, 1000, 700});
  grid->register_([] { return make<BookCardViewItem>(); }, BookCardViewItem::identifier);
  scroll->setDocumentView(grid);
  root->addSubview(scroll);
  addFullViewConstraints(scroll, root);
  setView(root);
  theView_ = root;
  cardsScrollView_ = scroll;
  cardsClipView_ = clip;
  cardsCollectionView_ = grid;
}

void AppkitLibraryViewController::viewDidLoad()
{
  assertMainThread("AppkitLibraryViewController.viewDidLoad");
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteTOCBackground());
  const auto grid = cardsCollectionView();
  grid->setBackgroundColor(paletteTOCBackground());
  grid->setBackgroundColors({paletteTOCBackground()});
  cardsClipView()->setAcceptsFirst(false);
  cardsScrollView()->setAcceptsFirst(false);
  grid->setBorderWidth(0);
  grid->setAccessibilityElement(true);
  grid->setAccessibilityEnabled(true);
  grid->setAllowsMultipleSelection(false);
  grid->acceptsFirst = false;
}

void AppkitLibraryViewController::configure(const std::optional<std::string>& groupName,
                                            const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                            const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                            const std::shared_ptr<BookListViewController>& bookListViewController)
{
  assertMainThread("AppkitLibraryViewController.configure");
  libraryCoordinator_ = libraryCoordinator;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  groupName_ = groupName;
  bookListViewController_ = bookListViewController;
  cardsCollectionView()->setAccessibilityLabel(NSLocalizedString(groupName ? "Favorites" : "My Library"));
  bindBookList();
  auto self = std::static_pointer_cast<AppkitLibraryViewController>(shared_from_this());
  DispatchQueue::main().async([self] { self->setUpDataSource(); });
}

void AppkitLibraryViewController::bindBookList()
{
  const auto library = libraryCoordinator_.lock();
  if (!library)
    return;
  const auto& source = groupName_ ? library->favoritesBooklist : library->unfilteredBooklist;
  source.asObservable()
      .sink(weakSelf(),
            [](AppkitLibraryViewController& self, const std::optional<LibraryCoordinator::BookList>& books) {
              self.bookList_ = books.value_or(LibraryCoordinator::BookList{});
              self.reloadBooks();
            })
      .store(subscriptions_);
}

void AppkitLibraryViewController::reloadBooks()
{
  if (gridViewDataSource_)
    gridViewDataSource_->setBooks(bookList_);
  cardsCollectionView()->setAccessibilityLabel(String::format(
      "%@ (%d)", NSLocalizedString(groupName_ ? "Favorite Books" : "My Books"), static_cast<int>(bookList_.size())));
  auto self = std::static_pointer_cast<AppkitLibraryViewController>(shared_from_this());
  DispatchQueue::main().async([self] {
    if (const auto page = self->bookListViewController_.lock())
      page->restoreSelection();
  });
}

void AppkitLibraryViewController::setUpDataSource()
{
  const auto library = libraryCoordinator_.lock();
  if (!library || gridViewDataSource_)
    return;
  gridViewDataSource_ = std::make_shared<GridViewDataSource>();
  const auto weak = weakSelf();
  gridViewDataSource_->configureSwimLaneDataSource(
      bookList_, cardsCollectionView(), library, std::static_pointer_cast<AppkitLibraryViewController>(shared_from_this()),
      bookOptionsMenuCoordinator_.lock(), [weak](const std::shared_ptr<BookViewModel>& book) {
        if (const auto self = weak.lock())
          self->scrollToBook(book);
      });
  const auto grid = cardsCollectionView();
  grid->setDataSource(gridViewDataSource_);
  grid->setDelegate(gridViewDataSource_);
  setUpCollectionView();
}

void AppkitLibraryViewController::setUpCollectionView()
{
  const auto grid = cardsCollectionView();
  if (!grid)
    return;
  setUpLayout();
  grid->setSelectable(true);
  grid->performBatchUpdates([grid] { grid->reloadData(); }, nullptr);
  grid->unhandledTab()
      .sink(weakSelf(),
            [](AppkitLibraryViewController& self, bool forward) {
              const auto window = self.view()->window();
              if (!window)
                return;
              window->becomeKeyWindow();
              if (forward)
                window->selectNextKeyView(self.shared_from_this());
              else
                window->selectPreviousKeyView(self.shared_from_this());
            })
      .store(subscriptions_);
}

void AppkitLibraryViewController::setUpLayout()
{
  const auto grid = cardsCollectionView();
  if (!grid)
    return;
  if (!cardViewFlowLayout_) {
    cardViewFlowLayout_ = std::make_shared<NSCollectionViewFlowLayout>();
    cardViewFlowLayout_->setItemSize({bookCardWidth, bookCardLayoutHeight});
    cardViewFlowLayout_->setEstimatedItemSize({0, 0});
    cardViewFlowLayout_->setSectionInset({0, 10, 9, 10});
    cardViewFlowLayout_->setMinimumInteritemSpacing(itemSpacing);
    cardViewFlowLayout_->setMinimumLineSpacing(lineSpacing);
    cardViewFlowLayout_->setScrollDirection(NSCollectionViewScrollDirection::vertical);
    grid->setCollectionViewLayout(cardViewFlowLayout_);
  }
  cardViewFlowLayout_->invalidateLayout();
}

void AppkitLibraryViewController::scrollToBook(const std::shared_ptr<BookViewModel>& book)
{
  if (!gridViewDataSource_)
    return;
  const auto& books = gridViewDataSource_->bookList;
  const auto found = std::find(books.begin(), books.end(), book);
  if (found == books.end())
    return;
  cardsCollectionView()->scrollToItems({IndexPath(found - books.begin(), 0)}, NSCollectionViewScrollPosition{});
}

void AppkitLibraryViewController::selectBook(const std::optional<IndexPath>& indexPath)
{
  if (!groupName_ || !indexPath)
    return;
  cardsCollectionView()->selectItem(indexPath);
}

void AppkitLibraryViewController::viewDidAppear()
{
  NSViewController::viewDidAppear();
  if (const auto library = libraryCoordinator_.lock())
    library->refreshFavorites();
  startObservingLiveScroll();
}

void AppkitLibraryViewController::viewDidDisappear()
{
  NSViewController::viewDidDisappear();
  stopObservingLiveScroll();
}

void AppkitLibraryViewController::startObservingLiveScroll()
{
  stopObservingLiveScroll();
  const auto weak = weakSelf();
  liveScrollObserver_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSScrollView::didLiveScrollNotification), cardsScrollView(), [weak](const Notification&) {
        const auto self = weak.lock();
        const auto menu = self ? self->bookOptionsMenuCoordinator_.lock() : nullptr;
        if (const auto popup = menu ? menu->currentPopup() : nullptr)
          popup->close();
      });
}

void AppkitLibraryViewController::stopObservingLiveScroll()
{
  if (liveScrollObserver_)
    NotificationCenter::defaultCenter().removeObserver(*liveScrollObserver_);
  liveScrollObserver_.reset();
}
