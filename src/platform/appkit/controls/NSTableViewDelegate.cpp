#include "platform/appkit/controls/NSTableViewDelegate.h"

#include "platform/appkit/controls/NSTableRowView.h"

long NSTableViewDataSource::numberOfRows(NSTableView&) { return 0; }

std::shared_ptr<NSView> NSTableViewDelegate::tableView(NSTableView&, NSTableColumn*, long) { return nullptr; }
std::shared_ptr<NSTableRowView> NSTableViewDelegate::tableViewRowViewForRow(NSTableView&, long) { return nullptr; }
std::optional<CGFloat> NSTableViewDelegate::tableViewHeightOfRow(NSTableView&, long) { return std::nullopt; }
bool NSTableViewDelegate::tableViewShouldSelectRow(NSTableView&, long) { return true; }
void NSTableViewDelegate::tableViewSelectionDidChange(const Notification&) {}
void NSTableViewDelegate::tableViewSelectionIsChanging(const Notification&) {}
