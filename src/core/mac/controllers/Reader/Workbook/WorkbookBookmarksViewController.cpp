#include "core/mac/controllers/Reader/Workbook/WorkbookBookmarksViewController.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/controllers/Reader/NavBar/NavBarViewController.h"
#include "core/mac/controllers/Reader/Workbook/BookmarkItemCellView.h"
#include "core/mac/controllers/Reader/Workbook/BookmarksNullViewController.h"
#include "core/mac/coordinators/Reader/BookNavBarCoordinator.h"
#include "core/mac/coordinators/Reader/WorkbookCoordinator.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/controllers/SingleStringViewController.h"
#include "core/mac/ui/dialogs/QuestionHandler.h"
#include "core/mac/ui/popups/CornerMessageViewController.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/text/StyledText.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/BookmarkViewModel.h"
#include "core/shared/viewmodels/BookmarksViewModel.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/appkit/text/NSParagraphStyle.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/viewer/ViewerBookViewController.h"
#include "platform/reactive/Driver.h"
#include "platform/reactive/operators/CatchError.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"

namespace {
constexpr CGFloat headerHeight = 48;

NSAttributedString::Attributes defaultTitleAttributes()
{
  return {{NSAttributedString::Key::font, NSFont::systemFont(18)},
          {NSAttributedString::Key::foregroundColor, NSColor::white()}};
}
} // namespace

WorkbookBookmarksViewController::WorkbookBookmarksViewController(const NSCoder& coder)
    : NSViewController(coder), titleAttributes_(defaultTitleAttributes())
{
}

WorkbookBookmarksViewController::~WorkbookBookmarksViewController() = default;

std::weak_ptr<WorkbookBookmarksViewController> WorkbookBookmarksViewController::weakSelf()
{
  return std::static_pointer_cast<WorkbookBookmarksViewController>(shared_from_this());
}

void WorkbookBookmarksViewController::loadView()
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 520});
  auto header = make<BasicView>(NSRect{0, 0, 340, headerHeight});
  auto heading = NSTextField::labelWithString("");
  auto add = make<BasicButton>(NSRect{0, 0, 28, 28});
  add->setBordered(false);
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 340, 472});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setDrawsBackground(false);
  auto table = make<BasicTableView>(NSRect{0, 0, 340, 472});
  table->addTableColumn(std::make_shared<NSTableColumn>("bookmark"));
  table->setHeaderView(nullptr);
  table->setRowHeight(BookmarkItemCellView::rowHeight);
  table->register_([] { return BookmarkItemCellView::makeWithViews(); }, BookmarkItemCellView::identifier);
  table->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  scroll->setDocumentView(table);
  auto empty = make<BasicView>(NSRect{0, 0, 340, 472});
  auto after = NSTextField::labelWithString("");

  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(header), std::shared_ptr<NSView>(scroll),
                                              std::shared_ptr<NSView>(empty), std::shared_ptr<NSView>(after)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(heading), std::shared_ptr<NSView>(add)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->addSubview(view);
  }
  NSLayoutConstraint::activate({
      header->topAnchor().constraintEqualTo(root->topAnchor()),
      header->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      header->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      header->heightAnchor().constraintEqualToConstant(headerHeight),
      heading->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 16),
      heading->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      heading->trailingAnchor().constraintEqualTo(add->leadingAnchor(), -8),
      add->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -12),
      add->centerYAnchor().constraintEqualTo(header->centerYAnchor()),
      add->widthAnchor().constraintEqualToConstant(28),
      add->heightAnchor().constraintEqualToConstant(28),
      scroll->topAnchor().constraintEqualTo(header->bottomAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(after->topAnchor()),
      empty->topAnchor().constraintEqualTo(scroll->topAnchor()),
      empty->leadingAnchor().constraintEqualTo(scroll->leadingAnchor()),
      empty->trailingAnchor().constraintEqualTo(scroll->trailingAnchor()),
      empty->bottomAnchor().constraintEqualTo(scroll->bottomAnchor()),
      // Below the list, so that it follows the list in the window's key-view loop.
      after->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      after->widthAnchor().constraintEqualToConstant(1),
      after->heightAnchor().constraintEqualToConstant(1),
      after->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  theView_ = root;
  headerView_ = header;
  headerButton_ = add;
  headerLabel_ = heading;
  nullView_ = empty;
  scrollView_ = scroll;
  tableView_ = table;
  labelAfterScrollview_ = after;
  setView(root);
}

void WorkbookBookmarksViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  headerView()->setBackgroundColor(paletteDefaultBackground());
  const auto title = NSLocalizedString("My Bookmarks");
  table()->setAccessibilityLabel(title);
  table()->setBackgroundColor(paletteTOCBackground());
  nullView()->setBackgroundColor(paletteAllOnes());
  const auto heading = headerLabel();
  heading->setAttributedStringValue(styled(title, NSFont::systemFont(17, NSFont::Weight::bold), paletteBrightText()));
  heading->setAccessibilityRole(NSLocalizedString("heading level 2"));
  heading->setAccessibilityLabel(title);
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
  titleAttributes_ = {{NSAttributedString::Key::font, NSFont::systemFont(18)},
                      {NSAttributedString::Key::foregroundColor, paletteNormalText()}};
}

// MARK: Children

NSStoryboard& WorkbookBookmarksViewController::workbookStoryboard()
{
  if (!workbookStoryboard_)
    workbookStoryboard_ = make<NSStoryboard>("Workbook");
  return *workbookStoryboard_;
}

NSStoryboard& WorkbookBookmarksViewController::commonStoryboard()
{
  if (!commonStoryboard_)
    commonStoryboard_ = make<NSStoryboard>("Common");
  return *commonStoryboard_;
}

const std::shared_ptr<BookmarksNullViewController>& WorkbookBookmarksViewController::bookmarksNullVC()
{
  if (!bookmarksNullVC_) {
    auto controller = instantiateControllerOrFail<BookmarksNullViewController>(workbookStoryboard());
    controller->loadViewIfNeeded();
    bookmarksNullVC_ = std::move(controller);
  }
  return bookmarksNullVC_;
}

const std::shared_ptr<SingleStringViewController>& WorkbookBookmarksViewController::singleStringVC()
{
  if (!singleStringVC_) {
    auto controller = instantiateControllerOrFail<SingleStringViewController>(commonStoryboard());
    controller->loadViewIfNeeded();
    singleStringVC_ = std::move(controller);
  }
  return singleStringVC_;
}

const std::shared_ptr<CornerMessageViewController>& WorkbookBookmarksViewController::cornerMessageVC()
{
  if (!cornerMessageVC_) {
    auto controller = instantiateControllerOrFail<CornerMessageViewController>(commonStoryboard());
    controller->loadViewIfNeeded();
    cornerMessageVC_ = std::move(controller);
  }
  return cornerMessageVC_;
}

// MARK: States

void WorkbookBookmarksViewController::fill(const std::shared_ptr<BasicView>& host, const std::shared_ptr<NSView>& view)
{
  for (const auto& subview : std::vector<std::shared_ptr<NSView>>(host->subviews()))
    subview->removeFromSuperview();
  view->setFrame(host->frame());
  host->addSubview(view);
  addFullViewConstraints(view, host);
}

void WorkbookBookmarksViewController::showNullView()
{
  const auto host = nullView();
  fill(host, bookmarksNullVC()->view());
  host->setHidden(false);
  scrollView()->setHidden(true);
}

void WorkbookBookmarksViewController::showUnavailable()
{
  auto paragraph = std::make_shared<NSMutableParagraphStyle>();
  paragraph->setAlignment(NSTextAlignment::center);
  singleStringVC()->theStringTextField()->setAttributedStringValue(
      NSAttributedString(NSLocalizedString("Bookmarks are unavailable for this book."),
                         {{NSAttributedString::Key::paragraphStyle, paragraph},
                          {NSAttributedString::Key::foregroundColor, paletteLightText()},
                          {NSAttributedString::Key::font, NSFont::systemFont(16)}}));
  const auto host = nullView();
  fill(host, singleStringVC()->view());
  host->setHidden(false);
  scrollView()->setHidden(true);
  headerButton()->setHidden(true);
}

// MARK: Populating

void WorkbookBookmarksViewController::populate(const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                                               const std::shared_ptr<BookViewModel>& bookViewModel,
                                               const std::shared_ptr<WorkbookCoordinator>& workbookCoordinator,
                                               const std::shared_ptr<BookNavBarCoordinator>& bookNavBarCoordinator)
{
  assertMainThread("WorkbookBookmarksViewController.populate");
  loadViewIfNeeded();
  bookmarksViewModel_ = bookmarksViewModel;
  bookViewModel_ = bookViewModel;
  workbookCoordinator_ = workbookCoordinator;
  bookNavBarCoordinator_ = bookNavBarCoordinator;

  const auto self = weakSelf();
  table()->configure("WorkbookBookmarksViewController",
                     std::static_pointer_cast<BasicTableViewDataSource>(self.lock()),
                     [self](std::optional<CGFloat> height) {
                       if (const auto controller = self.lock())
                         controller->tableHeightChanged(height);
                     });
  nullView()->setHidden(true);
  scrollView()->setHidden(false);
  const auto add = headerButton();
  add->setHidden(false);
  add->setImage(NSImage::imageNamed("add"));
  add->setToolTip(NSLocalizedString("Add Bookmark"));
  add->setAccessibilityLabel(NSLocalizedString("Add Bookmark"));
  add->setAccessibilityHelp(std::nullopt);
  bindHeaderButton();
  bindViewModel();
}

void WorkbookBookmarksViewController::bindHeaderButton()
{
  subscriptions_.clear();
  subscriptions_.push_back(headerButton()->pressed().sink(
      weakSelf(), [](WorkbookBookmarksViewController& self) { self.addBookmarkToCurrentPage(); }));
}

void WorkbookBookmarksViewController::bindViewModel()
{
  viewModelDisposeBag_ = DisposeBag();
  const auto bookViewModel = bookViewModel_.lock();
  if (!bookViewModel || !bookViewModel->book()) {
    showUnavailable();
    return;
  }
  if (bookViewModel->book()->isSideLoaded()) {
    showUnavailable();
    return;
  }
  const auto bookmarks = bookmarksViewModel_.lock();
  if (!bookmarks) {
    showNullView();
    return;
  }
  bookmarks->items()
      .asDriver(Bookmarks{})
      .distinctUntilChanged(&WorkbookBookmarksViewController::sameBookmarks)
      .drive(weakSelf(), [](WorkbookBookmarksViewController& self, const Bookmarks& list) { self.listChanged(list); })
      .disposed(viewModelDisposeBag_);
}

bool WorkbookBookmarksViewController::sameBookmarks(const Bookmarks& a, const Bookmarks& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto& x = *a[i];
    const auto& y = *b[i];
    if (x.token.id() != y.token.id() || x.location.compare(y.location) != 1 || x.chapterTitle != y.chapterTitle ||
        x.createdDate != y.createdDate || x.createdTime != y.createdTime || x.pageLabel != y.pageLabel)
      return false;
  }
  return true;
}

void WorkbookBookmarksViewController::listChanged(const Bookmarks& bookmarks)
{
  if (bookmarks.empty()) {
    showNullView();
    return;
  }
  clearCurrentSelection();
  loadBookmarks(bookmarks);
  nullView()->setHidden(true);
  scrollView()->setHidden(false);
}

void WorkbookBookmarksViewController::loadBookmarks(const Bookmarks& bookmarks)
{
  if (bookmarks.empty()) {
    rowToSelect_.reset();
    return;
  }
  contentData_ = bookmarks;
  std::vector<std::any> rows;
  rows.reserve(bookmarks.size());
  for (const auto& bookmark : bookmarks)
    rows.emplace_back(std::static_pointer_cast<RowIdentity>(bookmark));
  const auto list = table();
  list->loadContent(std::move(rows));
  if (rowToSelect_)
    list->selectRowClamped(*rowToSelect_);
  rowToSelect_.reset();
}

void WorkbookBookmarksViewController::setRowToSelect(const std::shared_ptr<BookmarkViewModel>& bookmark)
{
  rowToSelect_ = table()->rowIndex(std::static_pointer_cast<RowIdentity>(bookmark));
}

// MARK: Rows

std::shared_ptr<NSView> WorkbookBookmarksViewController::tableView(BasicTableView& tableView, long viewForRow,
                                                                   const std::any& item, bool)
{
  const auto* held = std::any_cast<std::shared_ptr<RowIdentity>>(&item);
  const auto bookmark = held ? std::dynamic_pointer_cast<BookmarkViewModel>(*held) : nullptr;
  if (!bookmark)
    return nullptr;
  const auto rowView = std::dynamic_pointer_cast<BookmarkItemCellView>(
      tableView.makeView(BookmarkItemCellView::identifier, shared_from_this()));
  if (!rowView)
    return nullptr;
  const bool isCurrentPage = currentSelectedRow_ && *currentSelectedRow_ == viewForRow;
  const auto self = weakSelf();
  const std::weak_ptr<BookmarkItemCellView> weakRow = rowView;
  rowView->configure(
      bookmark->chapterTitle, titleAttributes_, bookmark->pageLabel, true, isCurrentPage,
      [self, bookmark, viewForRow, weakRow] {
        if (const auto controller = self.lock())
          controller->visit(bookmark, viewForRow, weakRow.lock());
      },
      [self, bookmark, viewForRow] {
        if (const auto controller = self.lock())
          controller->remove(bookmark, viewForRow);
      },
      [self] {
        if (const auto controller = self.lock())
          controller->tabFromRow();
      },
      [self] {
        if (const auto controller = self.lock())
          controller->backtabFromRow();
      },
      nullptr);
  return rowView;
}

void WorkbookBookmarksViewController::visit(const std::shared_ptr<BookmarkViewModel>& bookmark, long row,
                                            const std::shared_ptr<BookmarkItemCellView>& rowView)
{
  if (const auto coordinator = workbookCoordinator_.lock())
    if (const auto viewer = coordinator->lexivaneBookVC())
      viewer->navigate(bookmark->location);
  bookmark->logBookmarkSelected();
  clearCurrentSelection();
  currentSelectedRow_ = row;
  if (rowView)
    rowView->showAsCurrentPage();
  const auto self = std::static_pointer_cast<WorkbookBookmarksViewController>(shared_from_this());
  DispatchQueue::main().asyncAfter(1.0, [self, bookmark] {
    // The reader may have closed in the meantime.
    const auto list = self->tableView_.get();
    if (!list)
      return;
    const long found = list->rowIndex(std::static_pointer_cast<RowIdentity>(bookmark));
    if (found >= 0 && found < list->numberOfRows())
      list->cellView(found, true);
  });
}

void WorkbookBookmarksViewController::remove(const std::shared_ptr<BookmarkViewModel>& bookmark, long row)
{
  setRowToSelect(bookmark);
  if (currentSelectedRow_ && *currentSelectedRow_ == row)
    clearCurrentSelection();
  if (const auto coordinator = workbookCoordinator_.lock())
    coordinator->deleteBookmark(bookmark);
}

void WorkbookBookmarksViewController::clearCurrentSelection()
{
  const auto list = table();
  if (!currentSelectedRow_ || *currentSelectedRow_ == -1 || *currentSelectedRow_ >= list->numberOfRows())
    return;
  if (const auto rowView = std::dynamic_pointer_cast<BookmarkItemCellView>(list->view(0, *currentSelectedRow_, false)))
    rowView->clearCurrentPage();
  currentSelectedRow_.reset();
}

void WorkbookBookmarksViewController::addBookmarkToCurrentPage()
{
  std::optional<std::string> label;
  if (bookNavBarCoordinator_)
    if (const auto& bar = bookNavBarCoordinator_->navBarVC())
      label = bar->unbookmarkedCurrentPageLabel();
  if (!label) {
    cornerMessageVC()->show(NSLocalizedString("Bookmark already exists."),
                            NSLocalizedString("Try bookmarking a different page."));
    return;
  }
  const auto question = String::format(NSLocalizedString("Add bookmark to page %@"), *label);
  const auto self = std::static_pointer_cast<WorkbookBookmarksViewController>(shared_from_this());
  DispatchQueue::main().async([self, question] {
    const bool add = askQuestion(NSLocalizedString("Bookmark current page?"), question,
                                 NSLocalizedString("Add Bookmark"), NSLocalizedString("Yes, bookmark this page"),
                                 NSLocalizedString("Cancel"), NSLocalizedString("Cancel and do not create bookmark"));
    if (!add)
      return;
    if (const auto coordinator = self->workbookCoordinator_.lock())
      coordinator->bookmarkCurrentPage();
  });
}

// MARK: Keyboard and size

void WorkbookBookmarksViewController::tabFromRow()
{
  const auto list = table();
  if (list->focusNextItem(false))
    return;
  const auto scroll = scrollView();
  const auto scroller = scroll->hasVerticalScroller() ? scroll->verticalScroller() : nullptr;
  const auto window = view()->window();
  if (!scroller || !window)
    return;
  if (scroller->isEnabled())
    window->selectKeyViewPrecedingView(labelAfterScrollview());
  else
    window->selectKeyViewFollowingView(scroller);
}

void WorkbookBookmarksViewController::backtabFromRow()
{
  if (table()->focusPreviousItem())
    return;
  if (const auto window = view()->window())
    window->selectKeyViewPrecedingView(scrollView());
}

void WorkbookBookmarksViewController::tableHeightChanged(std::optional<CGFloat> height)
{
  if (!height)
    return;
  const auto scroll = scrollView();
  if (const auto document = scroll ? scroll->documentView() : nullptr)
    document->setFrameSize({document->frame().width(), *height}); // the clip view sets the width
}
