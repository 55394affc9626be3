#pragma once

#include "core/mac/ui/tables/BasicTableView.h"
#include "platform/appkit/text/NSAttributedString.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicView;
class BookViewModel;
class NSScrollView;
class NSTextField;
class NoSearchResultsViewController;
class SearchCoordinator;
class WorkbookSearchHitViewModel;

// The Workbook tab of the Search panel: the bookmarks, highlights and notes a search
// found, in book order, or the empty state with a study tip. Choosing one moves the
// reader there and marks it; the mark follows the chosen hit (by its place in the
// book), so a later search never marks an unrelated row. Main thread.
class WorkbookResultsViewController : public NSViewController, public BasicTableViewDataSource {
public:
  using Hits = std::vector<std::shared_ptr<WorkbookSearchHitViewModel>>;

  explicit WorkbookResultsViewController(const NSCoder& coder);
  ~WorkbookResultsViewController() override;

  void loadView() override;
  void viewDidLoad() override;

  virtual void configure(const std::shared_ptr<BookViewModel>& bookViewModel, const Hits& hits,
                         const std::shared_ptr<SearchCoordinator>& coordinator, const std::string& searchTerm);
  const std::shared_ptr<NoSearchResultsViewController>& noSearchResultsVC();
  virtual void showNullView();
  virtual void showResults(const Hits& hits);
  virtual void clearCurrentSelection();
  // Book order: located hits by their place (ties keep their order), then the others.
  static Hits sortedInBookOrder(const Hits& hits);
  // What choosing a hit does (the row's action).
  virtual void chooseHit(const std::shared_ptr<WorkbookSearchHitViewModel>& hit, long row);

  std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                    bool isLastRow) override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicView> nullView() const { return nullView_.get(); }
  std::shared_ptr<NSScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicTableView> tableView() const { return tableView_.get(); }
  std::shared_ptr<NSTextField> labelAfterScrollview() const { return labelAfterScrollview_.get(); }
  const Hits& contentData() const { return contentData_; }
  std::optional<long> currentSelectedRow() const { return currentSelectedRow_; }
  const std::shared_ptr<WorkbookSearchHitViewModel>& currentSelectedItem() const { return currentSelectedItem_; }
  const std::string& searchTerm() const { return searchTerm_; }

private:
  std::weak_ptr<WorkbookResultsViewController> weakSelf();
  bool isCurrent(const WorkbookSearchHitViewModel& hit) const;
  void leaveListForward();
  void leaveListBackward();

  std::shared_ptr<BasicView> theView_;
  weak<BasicView> nullView_;
  weak<NSScrollView> scrollView_;
  weak<BasicTableView> tableView_;
  weak<NSTextField> labelAfterScrollview_;
  const NSAttributedString::Attributes titleAttributes_;
  Hits contentData_;
  std::weak_ptr<BookViewModel> bookViewModel_;
  std::weak_ptr<SearchCoordinator> searchCoordinator_;
  std::string searchTerm_;
  std::shared_ptr<NoSearchResultsViewController> noSearchResultsVC_;
  std::optional<long> currentSelectedRow_;
  std::shared_ptr<WorkbookSearchHitViewModel> currentSelectedItem_;
};
