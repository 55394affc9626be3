#include "core/mac/controllers/Home Redesign/Search/LibraryContentResultsViewController.h"

#include "core/mac/controllers/Home Redesign/Search/HomeSearchViewController.h"
#include "core/mac/controllers/Home Redesign/Search/LibraryContentMatchItem.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsCountText.h"
#include "core/mac/controllers/Home Redesign/Search/ResultsTabs.h"
#include "core/mac/coordinators/Library/LibraryCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/StandardFonts.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/BasicTextField.h"
#include "core/mac/ui/views/FlippedBasicView.h"
#include "core/shared/viewmodels/BookContentSearchResultsViewModel.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"

LibraryContentResultsViewController::LibraryContentResultsViewController(const NSCoder& coder)
    : AccessibilityHiddenViewController(coder)
{
}

void LibraryContentResultsViewController::loadView()
{
  auto root = make<FlippedBasicView>(NSRect{0, 0, 1000, 600});
  auto heading = BasicTextField::label({0, 0, 600, 36});
  auto count = BasicTextField::label({0, 0, 600, 20});
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 1000, 500});
  scroll->setDrawsBackground(false);
  auto table = make<BasicTableView>(NSRect{0, 0, 1000, 500});
  table->addTableColumn(std::make_shared<NSTableColumn>("book"));
  table->setRowHeight(LibraryContentMatchItem::rowHeight);
  table->register_([] { return make<LibraryContentMatchItem>(NSCoder{}); }, LibraryContentMatchItem::identifier);
  table->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  scroll->setDocumentView(table);
  for (const std::shared_ptr<NSView>& view :
       {std::shared_ptr<NSView>(heading), std::shared_ptr<NSView>(count), std::shared_ptr<NSView>(scroll)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  NSLayoutConstraint::activate({
      heading->topAnchor().constraintEqualTo(root->topAnchor(), 12),
      heading->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
      heading->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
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
  contentResultsTableScrollView_ = scroll;
  contentResultsTableView_ = table;
  setView(root);
}

void LibraryContentResultsViewController::viewDidLoad()
{
  AccessibilityHiddenViewController::viewDidLoad();
  const auto heading = resultsLabel();
  heading->setFont(systemFont24Semibold());
  resultsCountLabel()->setFont(systemFont14());
  const auto scroll = contentResultsTableScrollView();
  scroll->setHasVerticalScroller(false);
  scroll->setHasHorizontalScroller(false);
  scroll->setAutohidesScrollers(true);
  const auto table = contentResultsTableView();
  table->configure("LibraryContentResultsViewController",
                   std::static_pointer_cast<LibraryContentResultsViewController>(shared_from_this()), nullptr);
  table->setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle::none);
  table->setIntercellSpacing({0, 0});
  theView_->setBackgroundColor(paletteTOCBackground());
  heading->setTextColor(paletteBrightText());
  heading->setStringValue(NSLocalizedString("Content results in downloaded books"));
  heading->setAccessibilityRole(NSLocalizedString("heading level 1"));
  heading->setAccessibilityLabel(heading->stringValue());
  resultsCountLabel()->setTextColor(paletteBrightText());
  table->setBackgroundColor(NSColor::clear());
  table->setColumnAutoresizingStyle(NSTableViewColumnAutoresizingStyle::uniformColumnAutoresizingStyle);
  table->sizeLastColumnToFit();
  contentMatches_.clear();
}

void LibraryContentResultsViewController::viewDidAppear()
{
  AccessibilityHiddenViewController::viewDidAppear();
  scrollTable(0);
  focusResults();
  updateContentHeight();
}

void LibraryContentResultsViewController::configure(
    const std::string& query, const std::vector<std::shared_ptr<BookContentSearchResultsViewModel>>& contentMatches,
    const std::shared_ptr<LibraryCoordinator>& libraryCoordinator,
    const std::shared_ptr<HomeSearchViewController>& homeSearchViewController,
    std::function<void(CGFloat)> scrollToPosition)
{
  assertMainThread("LibraryContentResultsViewController.configure");
  query_ = query;
  contentMatches_ = contentMatches;
  libraryCoordinator_ = libraryCoordinator;
  homeSearchViewController_ = homeSearchViewController;
  scrollToPosition_ = std::move(scrollToPosition);
  setResultsCount(static_cast<long>(contentMatches_.size()));
  std::vector<std::any> rows;
  rows.reserve(contentMatches_.size());
  for (const auto& match : contentMatches_)
    rows.emplace_back(std::static_pointer_cast<RowIdentity>(match));
  contentResultsTableView()->loadContent(std::move(rows));
  updateContentHeight();
}

void LibraryContentResultsViewController::setResultsCount(long count)
{
  resultsCountLabel()->setStringValue(resultsCountText(count));
}

void LibraryContentResultsViewController::updateContentHeight()
{
  const auto n = static_cast<CGFloat>(contentMatches_.size());
  const CGFloat listHeight =
      contentResultsTableView()->rowHeight() * n + (n >= 2 ? 12 : 0) + 12 + resultsTabBarHeight;
  contentResultsTableScrollView()->contentView()->setPostsBoundsChangedNotifications(true);
  const auto page = homeSearchViewController_.lock();
  if (!page)
    return;
  const CGFloat height =
      resultsLabel()->frame().height() + resultsCountLabel()->frame().height() + 24 + listHeight + 12;
  const auto constraint = page->contentViewHeightConstraint();
  if (constraint->constant() != height)
    constraint->setConstant(height);
}

void LibraryContentResultsViewController::scrollTable(CGFloat to)
{
  if (const auto document = contentResultsTableScrollView()->documentView())
    document->scroll(NSPoint{0, to});
}

void LibraryContentResultsViewController::focusResults()
{
  const auto window = view()->window();
  if (!window)
    return;
  window->makeKeyWindow();
  window->selectKeyViewPrecedingView(resultsLabel());
}

std::shared_ptr<NSView> LibraryContentResultsViewController::tableView(BasicTableView& tableView, long viewForRow,
                                                                       const std::any&, bool)
{
  if (viewForRow < 0 || viewForRow >= static_cast<long>(contentMatches_.size()))
    return nullptr;
  const auto row = std::dynamic_pointer_cast<LibraryContentMatchItem>(
      tableView.makeView(LibraryContentMatchItem::identifier, shared_from_this()));
  if (!row)
    return nullptr;
  const auto& match = contentMatches_[static_cast<std::size_t>(viewForRow)];
  std::weak_ptr<LibraryContentResultsViewController> weak =
      std::static_pointer_cast<LibraryContentResultsViewController>(shared_from_this());
  row->configure(
      match->bookViewModel, query_, match, libraryCoordinator_.lock(),
      [weak] {
        const auto self = weak.lock();
        if (const auto window = self ? self->view()->window() : nullptr)
          window->selectKeyViewPrecedingView(self->contentResultsTableScrollView());
      },
      [weak](const std::shared_ptr<BookViewModel>& book) {
        const auto self = weak.lock();
        if (!self)
          return;
        const auto table = self->contentResultsTableView();
        const long index = table->rowIndex(std::static_pointer_cast<RowIdentity>(book));
        if (index == -1)
          return;
        const CGFloat y = table->rect(index).minY();
        table->scrollRowToVisible(index);
        if (self->scrollToPosition_)
          self->scrollToPosition_(y);
      });
  return row;
}
