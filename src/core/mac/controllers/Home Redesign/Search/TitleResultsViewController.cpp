#include "core/mac/controllers/Home Redesign/Search/TitleResultsViewController.h"

#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsCountText.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsTabs.h"
#include "core/mac/controllers/Home Redesign/Search/TopAlignedFlowLayout.h"
#include "core/mac/controllers/Home Redesign/Shelfs/BookCardViewItem.h"
#include "core/mac/controllers/Library/JQCollectionDataSource.h"
#include "core/mac/coordinators/Library/BookOptionsMenuCoordinator.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/popups/PopupWindows.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/tables/JQCollectionView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "platform/appkit/controls/NSScrollView.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

namespace {

constexpr NSSize cardSize{238, 412};

} // namespace

TitleResultsViewController::TitleResultsViewController(const NSCoder& coder) : AccessibilityHiddenViewController(coder)
{
}

TitleResultsViewController::~TitleResultsViewController() { removeLiveScrollObserver(); }

void TitleResultsViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 1000, 600});
  auto heading = BasicTextField::label({0, 0, 600, 36});
  heading->setStringValue(NSLocalizedString("Title results"));
  auto count = BasicTextField::label({0, 0, 600, 20});
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 1000, 500});
  scroll->setHasVerticalScroller(false);
  scroll->setHasHorizontalScroller(false);
  scroll->setDrawsBackground(false);
  auto grid = make<JQCollectionView>(NSRect{0, 0, 1000, 500});
  grid->register_([] { return make<BookCardViewItem>(); }, BookCardViewItem::identifier);
  scroll->setDocumentView(grid);
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(heading), std::shared_ptr<NSView>(count), std::shared_ptr<NSView>(scroll)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  NSLayoutConstraint::activate({
      heading->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      heading->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
      heading->heightAnchor().constraintEqualToConstant(36),
      count->topAnchor().constraintEqualTo(heading->bottomAnchor(), 4),
      count->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
      count->heightAnchor().constraintEqualToConstant(20),
      scroll->topAnchor().constraintEqualTo(count->bottomAnchor(), 8),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 10),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -10),
      scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  theView_ = root;
  resultsLabel_ = heading;
  resultsCountLabel_ = count;
  titlesResultsCollectionView_ = grid;
  setView(root);
}

void TitleResultsViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  const auto heading = resultsLabel();
  heading->setFont(systemFont24Semibold());
  heading->setTextColor(paletteBrightText());
  heading->setAccessibilityRole(NSLocalizedString("heading level 1"));
  heading->setAccessibilityLabel(heading->stringValue());
  const auto count = resultsCountLabel();
  count->setFont(systemFont14());
  count->setTextColor(paletteBrightText());
  const auto grid = titlesResultsCollectionView();
  grid->setBorderWidth(0);
  grid->setBackgroundColor(NSColor::clear());
  grid->setBackgroundColors({NSColor::clear()});
  grid->acceptsFirst = false;
  theView_->setBackgroundColor(paletteTOCBackground());
  titleMatches_.clear();
}

void TitleResultsViewController::viewDidAppear()
{
  AccessibilityHiddenViewController::viewDidAppear();
  observeLiveScroll();
  updateContentHeight();
}

void TitleResultsViewController::viewDidLayout()
{
  AccessibilityHiddenViewController::viewDidLayout();
  updateContentHeight();
}

void TitleResultsViewController::viewDidDisappear()
{
  AccessibilityHiddenViewController::viewDidDisappear();
  removeLiveScrollObserver();
}

void TitleResultsViewController::configure(const std::string& query,
                                           const std::vector<std::shared_ptr<BookViewModel>>& titleMatches,
                                           const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
                                           const std::shared_ptr<BookOptionsMenuCoordinator>& bookOptionsMenuCoordinator,
                                           const std::shared_ptr<HomeSearchViewController>& homeSearchViewController,
                                           std::function<void(CGFloat)> scrollToPosition, std::function<void()> tabOut)
{
  assertMainThread("TitleResultsViewController.configure");
  query_ = query;
  titleMatches_ = titleMatches;
  libraryCoordinator_ = libraryCoordinator;
  bookOptionsMenuCoordinator_ = bookOptionsMenuCoordinator;
  homeSearchViewController_ = homeSearchViewController;
  scrollToPosition_ = std::move(scrollToPosition);
  tabOut_ = std::move(tabOut);
  setResultsCount(static_cast<long>(titleMatches_.size()));
  reloadResults();
}

void TitleResultsViewController::observeLiveScroll()
{
  const auto grid = titlesResultsCollectionView();
  const auto scroll = grid ? grid->enclosingScrollView() : nullptr;
  if (!scroll)
    return;
  removeLiveScrollObserver();
  const auto self = std::static_pointer_cast<TitleResultsViewController>(shared_from_this());
  std::weak_ptr<TitleResultsViewController> weak = self;
  liveScrollObserver_ = NotificationCenter::defaultCenter().addObserver(
      NSScrollView::didLiveScrollNotification, scroll, [weak](const Notification&) {
        const auto controller = weak.lock();
        const auto menus = controller ? controller->bookOptionsMenuCoordinator_.lock() : nullptr;
        if (const auto popup = menus ? menus->currentPopup() : nullptr)
          popup->close();
      });
}

void TitleResultsViewController::removeLiveScrollObserver()
{
  if (liveScrollObserver_)
    NotificationCenter::defaultCenter().removeObserver(*liveScrollObserver_);
  liveScrollObserver_.reset();
}

std::optional<std::size_t> TitleResultsViewController::scrollToBook(const std::shared_ptr<BookViewModel>& book)
{
  if (!titleResultsDataSource_)
    return std::nullopt;
  const auto& books = titleResultsDataSource_->bookList;
  const auto found = std::find(books.begin(), books.end(), book);
  if (found == books.end())
    return std::nullopt;
  const auto index = static_cast<std::size_t>(found - books.begin());
  const auto attributes = titlesResultsCollectionView()->layoutAttributesForItem(IndexPath{0, index});
  if (scrollToPosition_)
    scrollToPosition_(attributes ? attributes->frame().minY() : 0);
  return index;
}

void TitleResultsViewController::setResultsCount(long count) { resultsCountLabel()->setStringValue(resultsCountText(count)); }

void TitleResultsViewController::updateContentHeight()
{
  const auto page = homeSearchViewController_.lock();
  if (!titleResultsFlowLayout_ || !page)
    return;
  const CGFloat height = resultsLabel()->frame().height() + resultsCountLabel()->frame().height() + 24 +
                         (titleResultsFlowLayout_->collectionViewContentSize().height + resultsTabBarHeight) + 12;
  const auto constraint = page->contentViewHeightConstraint();
  if (constraint->constant() != height)
    constraint->setConstant(height);
}

void TitleResultsViewController::reloadResults()
{
  const auto library = libraryCoordinator_.lock();
  if (!library)
    return;
  const auto self = std::static_pointer_cast<TitleResultsViewController>(shared_from_this());
  const auto grid = titlesResultsCollectionView();
  std::weak_ptr<TitleResultsViewController> weak = self;
  titleResultsDataSource_ = std::make_shared<TitleMatchDataSource>();
  titleResultsDataSource_->collectionView = grid;
  titleResultsDataSource_->libraryCoordinator = library;
  titleResultsDataSource_->parentDelegate = std::static_pointer_cast<JQSwimLaneParentProtocol>(self);
  titleResultsDataSource_->bookOptionsMenuCoordinator = bookOptionsMenuCoordinator_;
  titleResultsDataSource_->focusMethod = [weak](const std::shared_ptr<BookViewModel>& book) {
    if (const auto controller = weak.lock())
      controller->scrollToBook(book);
  };
  titleResultsDataSource_->setBooks(titleMatches_);
  titleResultsDataSource_->query = query_;
  titleResultsDataSource_->contentMatches = {};
  grid->setAccessibilityElement(true);
  grid->setAllowsMultipleSelection(false);
  grid->setDataSource(titleResultsDataSource_);
  grid->setDelegate(titleResultsDataSource_);
  if (!titleResultsFlowLayout_) {
    titleResultsFlowLayout_ = std::make_shared<TopAlignedFlowLayout>();
    titleResultsFlowLayout_->setItemSize(cardSize);
    titleResultsFlowLayout_->setEstimatedItemSize({0, 0});
    titleResultsFlowLayout_->setSectionInset({0, 10, 9, 10});
    titleResultsFlowLayout_->setMinimumInteritemSpacing(10);
    titleResultsFlowLayout_->setMinimumLineSpacing(32);
    titleResultsFlowLayout_->setScrollDirection(NSCollectionViewScrollDirection::vertical);
    grid->setCollectionViewLayout(titleResultsFlowLayout_);
  }
  titleResultsFlowLayout_->invalidateLayout();
  grid->setSelectable(true);
  grid->setAccessibilityHelp(resultsLabel()->stringValue());
  grid->reloadData();
  updateContentHeight();
  // One subscription at a time: a reload replaces the last one.
  subscriptions_.clear();
  subscriptions_.push_back(grid->unhandledTab().sink(weak, [](TitleResultsViewController& controller, bool forward) {
    const auto window = controller.view()->window();
    if (!window)
      return;
    window->makeKeyWindow();
    if (forward) {
      if (controller.tabOut_)
        controller.tabOut_();
    } else {
      window->selectKeyViewPrecedingView(controller.titlesResultsCollectionView());
    }
  }));
}
