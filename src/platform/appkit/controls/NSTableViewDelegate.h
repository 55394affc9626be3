#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <optional>
#include <string>

class NSTableColumn;
class NSTableRowView;
class NSTableView;
class NSView;
struct Notification;

inline const std::string NSTableViewSelectionDidChangeNotification = "NSTableViewSelectionDidChangeNotification";
inline const std::string NSTableViewSelectionIsChangingNotification = "NSTableViewSelectionIsChangingNotification";

class NSTableViewDataSource {
public:
  virtual ~NSTableViewDataSource() = default;
  virtual long numberOfRows(NSTableView& in);
};

// The selection notifications carry the table (a std::shared_ptr<NSObject>) as object.
class NSTableViewDelegate {
public:
  virtual ~NSTableViewDelegate() = default;
  // The cell view of a row; none leaves the row empty.
  virtual std::shared_ptr<NSView> tableView(NSTableView& tableView, NSTableColumn* viewFor, long row);
  // The row view to hold a row's cell view; none: the table's own.
  virtual std::shared_ptr<NSTableRowView> tableViewRowViewForRow(NSTableView& tableView, long row);
  // None: the table's rowHeight.
  virtual std::optional<CGFloat> tableViewHeightOfRow(NSTableView& tableView, long row);
  virtual bool tableViewShouldSelectRow(NSTableView& tableView, long row);
  virtual void tableViewSelectionDidChange(const Notification& notification);
  virtual void tableViewSelectionIsChanging(const Notification& notification);
};
