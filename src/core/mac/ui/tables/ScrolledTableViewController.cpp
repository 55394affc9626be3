#include "core/mac/ui/tables/ScrolledTableViewController.h"

#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/tables/BasicTableView.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/controls/NSTableColumn.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"

void ScrolledTableViewController::loadScrolledTable(const std::string& column,
                                                    const std::function<void(BasicTableView&)>& setUp)
{
  auto root = make<BasicView>(NSRect{0, 0, 340, 480});
  auto scroll = make<BasicScrollView>(NSRect{0, 0, 340, 479});
  scroll->setHasVerticalScroller(true);
  scroll->setAutohidesScrollers(true);
  scroll->setDrawsBackground(false);
  auto table = make<BasicTableView>(NSRect{0, 0, 340, 479});
  table->addTableColumn(std::make_shared<NSTableColumn>(column));
  table->setHeaderView(nullptr);
  setUp(*table);
  table->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  scroll->setDocumentView(table);
  auto after = NSTextField::labelWithString("");
  for (const std::shared_ptr<NSView>& view : {std::shared_ptr<NSView>(scroll), std::shared_ptr<NSView>(after)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(view);
  }
  NSLayoutConstraint::activate({
      scroll->topAnchor().constraintEqualTo(root->topAnchor()),
      scroll->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scroll->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      scroll->bottomAnchor().constraintEqualTo(after->topAnchor()),
      // Right after the list, so that it follows the list in the window's key-view loop.
      after->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      after->widthAnchor().constraintEqualToConstant(1),
      after->heightAnchor().constraintEqualToConstant(1),
      after->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  theView_ = root;
  scrollView_ = scroll;
  tableView_ = table;
  labelAfterScrollview_ = after;
  setView(root);
}

void ScrolledTableViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  labelAfterScrollview()->setHidden(true);
  labelAfterScrollview()->setAccessibilityRole("");
}

void ScrolledTableViewController::configureTable(const std::string& debugName,
                                                 const std::shared_ptr<BasicTableViewDataSource>& dataSource)
{
  const std::weak_ptr<ScrolledTableViewController> self =
      std::static_pointer_cast<ScrolledTableViewController>(shared_from_this());
  table()->configure(debugName, dataSource, [self](std::optional<CGFloat> height) {
    if (const auto controller = self.lock())
      controller->tableHeightChanged(height);
  });
}

void ScrolledTableViewController::tabOutOfRow(bool reselect, PastTheList past)
{
  if (table()->focusNextItem(reselect))
    return;
  const auto scroll = scrollView();
  const auto scroller = scroll->hasVerticalScroller() ? scroll->verticalScroller() : nullptr;
  if (!scroller)
    return;
  if (scroller->isEnabled()) {
    if (const auto window = view()->window())
      past == PastTheList::afterMarker ? window->selectKeyViewFollowingView(labelAfterScrollview())
                                       : window->selectKeyViewPrecedingView(labelAfterScrollview());
  } else if (const auto window = scroll->window()) {
    window->selectKeyViewFollowingView(scroller);
  }
}

void ScrolledTableViewController::backtabOutOfRow()
{
  if (table()->focusPreviousItem())
    return;
  if (const auto window = scrollView()->window())
    window->selectKeyViewPrecedingView(scrollView());
}

void ScrolledTableViewController::tableHeightChanged(std::optional<CGFloat> height)
{
  if (!height)
    return;
  const auto scroll = scrollView();
  if (const auto document = scroll ? scroll->documentView() : nullptr)
    document->setFrameSize({document->frame().width(), *height}); // the clip view sets the width
}
