#pragma once

#include "core/mac/ui/accessibility/RotorItemProtocol.h"
#include "platform/appkit/controls/NSTableView.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BasicTableCellView;
class BasicTableView;

// Makes the cell of each row for the table's owner.
class BasicTableViewDataSource {
public:
  virtual ~BasicTableViewDataSource() = default;
  // `item` is the row's element of contentData (empty for none).
  virtual std::shared_ptr<NSView> tableView(BasicTableView& tableView, long viewForRow, const std::any& item,
                                            bool isLastRow) = 0;
};

// The single-column list of the simple lists. The owner hands it the row items and a
// data source for the cells; the table reports its fitting height after each load,
// keeps one row focused (selected, its cell told it is selected and first responder),
// fires the focused row's `pressed` for Space and Return, and steps the items of the
// focused row for its owner's Tab handling, answering false when they are exhausted.
//
// Row items are kept as std::any: model rows as std::shared_ptr<RowIdentity> (so that
// rowIndex can find them), whole numbers as int.
class BasicTableView : public NSTableView,
                       public NSTableViewDataSource,
                       public NSTableViewDelegate,
                       public RotorItemProtocol {
public:
  explicit BasicTableView(NSRect frame = {});
  explicit BasicTableView(const NSCoder& coder);

  std::shared_ptr<BasicTableViewDataSource> myDataSource() const { return myDataSource_.lock(); }
  const std::vector<std::any>& contentData() const { return contentData_; }
  void setContentData(std::vector<std::any> data) { contentData_ = std::move(data); }
  using OnResized = std::function<void(std::optional<CGFloat>)>;
  const OnResized& onResizedMethod() const { return onResizedMethod_; }
  void setOnResizedMethod(OnResized method) { onResizedMethod_ = std::move(method); }
  bool isFirstResponder() const { return isFirstResponder_; }
  std::optional<long> currentlySelectedRow() const { return currentlySelectedRow_; }
  void setCurrentlySelectedRow(std::optional<long> row) { currentlySelectedRow_ = row; }
  const std::string& debugName() const { return debugName_; }
  std::shared_ptr<BasicTableCellView> focusedItemView() const { return focusedItemView_; }
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  bool setFirstOnFirst() const { return setFirstOnFirst_; }
  void setSetFirstOnFirst(bool value) { setFirstOnFirst_ = value; }

  virtual void pressSelectedRow();
  // The data source is held weakly.
  virtual void configure(std::string debugName, const std::shared_ptr<BasicTableViewDataSource>& dataSource,
                         OnResized onResized);
  // The row of the item, or -1.
  virtual long rowIndex(const std::any& of) const;
  // Replaces the rows and reports the height at once and again 1.0 s later.
  virtual void loadContent(std::vector<std::any> content);
  virtual void reportFittingHeight();
  virtual void focusFirstRow();
  virtual void clearRowFocus();
  virtual std::shared_ptr<BasicTableCellView> cellView(long forRow, bool focusFirstItem);
  virtual std::shared_ptr<BasicTableCellView> selectRowClamped(long row);
  virtual void restoreFocus();
  virtual std::optional<long> focusableRow() const;
  virtual std::shared_ptr<BasicTableCellView> selectedCellView();
  virtual bool focusNextItem(bool reselect);
  virtual bool focusPreviousItem();
  virtual bool focusSelectedRow();
  std::string rotorItemLabel() const override;
  std::shared_ptr<NSObject> rotorItemElement() const override;
  virtual void handleSelectionChange();

  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const NSEvent& event) override;
  void setAccessibilitySelectedRows(const std::vector<std::shared_ptr<NSObject>>& rows) override;
  long numberOfRows(NSTableView& in) override;
  std::shared_ptr<NSView> tableView(NSTableView& tableView, NSTableColumn* viewFor, long row) override;
  void tableViewSelectionDidChange(const Notification& notification) override;

  using NSTableView::numberOfRows;

private:
  std::shared_ptr<BasicTableCellView> cellAt(long row);
  std::shared_ptr<BasicTableCellView> refocusSelectedRowKeepingItem();

  std::weak_ptr<BasicTableViewDataSource> myDataSource_;
  std::vector<std::any> contentData_;
  OnResized onResizedMethod_;
  bool isFirstResponder_ = false;
  std::optional<long> currentlySelectedRow_;
  std::string debugName_;
  std::shared_ptr<BasicTableCellView> focusedItemView_;
  bool acceptsFirst_ = true;
  bool setFirstOnFirst_ = false;
};
