#pragma once

#include "core/mac/ui/tables/BasicTableView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/DisposeBag.h"

#include <memory>
#include <optional>
#include <vector>

class BasicButton;
class BasicScrollView;
class BasicView;
class BookNavBarCoordinator;
class BookViewModel;
class BookmarkViewModel;
class BookmarksNullViewController;
class BookmarksViewModel;
class CornerMessageViewController;
class NSStoryboard;
class NSTextField;
class SingleStringViewController;
class WorkbookCoordinator;

// The "My Bookmarks" tab of the workbook: the book's bookmarks, one row each, in the
// order the bookmark model publishes them. The header button bookmarks the page shown
// after a question; a row visits its bookmark (and marks it as the current page) or
// deletes it, after which the focus lands on the row that took its place. Without
// bookmarks the tab shows the illustrated empty state; a book that cannot carry
// bookmarks gets a message and no add button. Main thread.
class WorkbookBookmarksViewController : public NSViewController, public BasicTableViewDataSource {
public:
  using Bookmarks = std::vector<std::shared_ptr<BookmarkViewModel>>;

  explicit WorkbookBookmarksViewController(const NSCoder& coder);
  ~WorkbookBookmarksViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual NSStoryboard& workbookStoryboard();
  virtual NSStoryboard& commonStoryboard();
  virtual const std::shared_ptr<BookmarksNullViewController>& bookmarksNullVC();
  virtual const std::shared_ptr<SingleStringViewController>& singleStringVC();
  virtual const std::shared_ptr<CornerMessageViewController>& cornerMessageVC();
  virtual void showNullView();
  virtual void showUnavailable();
  virtual void loadBookmarks(const Bookmarks& bookmarks);
  virtual void setRowToSelect(const std::shared_ptr<BookmarkViewModel>& bookmark);
  virtual void bindViewModel();
  virtual void bindHeaderButton();
  virtual void addBookmarkToCurrentPage();
  virtual void clearCurrentSelection();
  virtual void populate(const std::shared_ptr<BookmarksViewModel>& bookmarksViewModel,
                        const std::shared_ptr<BookViewModel>& bookViewModel,
                        const std::shared_ptr<WorkbookCoordinator>& workbookCoordinator,
                        const std::shared_ptr<BookNavBarCoordinator>& bookNavBarCoordinator);

  std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                    bool isLastRow) override;

  // Whether two lists show the same: ids, positions and texts, index by index.
  static bool sameBookmarks(const Bookmarks& a, const Bookmarks& b);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> headerView() const { return headerView_.get(); }
  std::shared_ptr<BasicButton> headerButton() const { return headerButton_.get(); }
  std::shared_ptr<NSTextField> headerLabel() const { return headerLabel_.get(); }
  std::shared_ptr<BasicView> nullView() const { return nullView_.get(); }
  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicTableView> table() const { return tableView_.get(); }
  std::shared_ptr<NSTextField> labelAfterScrollview() const { return labelAfterScrollview_.get(); }
  const NSAttributedString::Attributes& titleAttributes() const { return titleAttributes_; }
  const Bookmarks& contentData() const { return contentData_; }
  std::optional<long> currentSelectedRow() const { return currentSelectedRow_; }
  std::optional<long> rowToSelect() const { return rowToSelect_; }

private:
  std::weak_ptr<WorkbookBookmarksViewController> weakSelf();
  void listChanged(const Bookmarks& bookmarks);
  void visit(const std::shared_ptr<BookmarkViewModel>& bookmark, long row,
             const std::shared_ptr<class BookmarkItemCellView>& rowView);
  void remove(const std::shared_ptr<BookmarkViewModel>& bookmark, long row);
  void tabFromRow();
  void backtabFromRow();
  void tableHeightChanged(std::optional<CGFloat> height);
  void fill(const std::shared_ptr<BasicView>& host, const std::shared_ptr<NSView>& view);

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> headerView_;
  weak<BasicButton> headerButton_;
  weak<NSTextField> headerLabel_;
  weak<BasicView> nullView_;
  weak<BasicScrollView> scrollView_;
  weak<BasicTableView> tableView_;
  weak<NSTextField> labelAfterScrollview_;
  std::weak_ptr<BookmarksViewModel> bookmarksViewModel_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<WorkbookCoordinator> workbookCoordinator_;
  NSAttributedString::Attributes titleAttributes_;
  Bookmarks contentData_;
  std::optional<long> currentSelectedRow_;
  std::optional<long> rowToSelect_;
  DisposeBag viewModelDisposeBag_;
  Cancellables subscriptions_;
  std::shared_ptr<BookNavBarCoordinator> bookNavBarCoordinator_;
  std::shared_ptr<NSStoryboard> workbookStoryboard_;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<BookmarksNullViewController> bookmarksNullVC_;
  std::shared_ptr<SingleStringViewController> singleStringVC_;
  std::shared_ptr<CornerMessageViewController> cornerMessageVC_;
};
