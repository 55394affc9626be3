#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BasicScrollView;
class BasicTableView;
class BasicTableViewDataSource;
class BasicView;
class NSTextField;

// A list screen: a one-column table filling a scroll view, above a hidden marker that
// follows the scroll view in the window's key-view loop, so that Tab can leave the
// list; the table's height sizes the scroll view's document. Main thread.
class ScrolledTableViewController : public NSViewController {
public:
  explicit ScrolledTableViewController(const NSCoder& coder) : NSViewController(coder) {}

  void viewDidLoad() override;

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<BasicTableView> table() const { return tableView_.get(); }
  std::shared_ptr<NSTextField> labelAfterScrollview() const { return labelAfterScrollview_.get(); }

protected:
  // The view, with the table's one column; the screen registers its rows in setUp.
  void loadScrolledTable(const std::string& column, const std::function<void(BasicTableView&)>& setUp);
  void configureTable(const std::string& debugName, const std::shared_ptr<BasicTableViewDataSource>& dataSource);

  // Where the focus goes when Tab leaves the last control of the focused row.
  enum class PastTheList { beforeMarker, afterMarker };
  // Tab at a row's last control: the next row's first (starting from the first row
  // again when `reselect`); past the last, while the list scrolls, the key view beside
  // the marker, else the one after the scroller.
  void tabOutOfRow(bool reselect, PastTheList past);
  // Shift-Tab at a row's first control: the previous row's last; before the first, the
  // key view before the scroll view.
  void backtabOutOfRow();
  void tableHeightChanged(std::optional<CGFloat> height);

private:
  std::shared_ptr<BasicView> theView_;
  weak<BasicScrollView> scrollView_;
  weak<BasicTableView> tableView_;
  weak<NSTextField> labelAfterScrollview_;
};
