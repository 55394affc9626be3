#include "core/mac/ui/controllers/StackViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/controllers/StackItems.h"
#include "core/mac/ui/scroll/BasicScrollView.h"
#include "core/mac/ui/scroll/ClipViews.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

#include <algorithm>
#include <set>

namespace {

// The document: rows run down from its top.
class StackItemsView : public NSView {
public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

} // namespace

void StackViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 240, 300});
  auto scroll = make<BasicScrollView>(NSCoder{});
  scroll->setHasVerticalScroller(true);
  scroll->setDrawsBackground(false);
  root->addSubview(scroll);
  addFullViewConstraints(scroll, root);
  auto clip = make<FlippedClipped>(NSCoder{});
  scroll->setContentView(clip);
  // The document follows the clip view's width by keeping their difference: it starts as
  // wide as the clip view, so that it is never wider than the visible area.
  auto items = make<StackItemsView>(NSRect{0, 0, clip->frame().width(), 0});
  items->setAutoresizingMask(NSAutoresizingMaskOptions{NSAutoresizingMaskOptions::width});
  scroll->setDocumentView(items);
  auto stack = make<NSStackView>(NSCoder{});
  stack->setOrientation(NSUserInterfaceLayoutOrientation::vertical);
  stack->setAlignment(NSLayoutAttribute::leading);
  stack->setSpacing(0);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  items->addSubview(stack);
  NSLayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(items->leadingAnchor()),
                                items->trailingAnchor().constraintEqualTo(stack->trailingAnchor()),
                                stack->topAnchor().constraintEqualTo(items->topAnchor())});
  setView(root);
  theView_ = root;
  scrollView_ = scroll;
  clippedView_ = clip;
  itemsView_ = items;
  stackView_ = stack;
}

void StackViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  scrollView()->setAcceptsFirst(false);
  clippedView()->setAcceptsFirst(false);
}

void StackViewController::removeAllItems()
{
  assertMainThread("StackViewController.removeAllItems");
  StackItems::removeAll(*this, *stackView(), itemVCs_);
  rowsHeight_ = 0;
  itemsView()->setFrameSize({itemsView()->frame().size.width, 0});
}

void StackViewController::setup(const std::string& label, const std::string& help)
{
  scrollView()->setAccessibilityLabel(label);
  scrollView()->setAccessibilityHelp(help);
}

void StackViewController::addItem(const std::shared_ptr<NSViewController>& item)
{
  assertMainThread("StackViewController.addItem");
  auto items = itemsView();
  StackItems::add(*this, *stackView(), item, items->frame(), stackView(), itemVCs_);
  // The document grows with its rows, so that the scroll view can reach them all; the
  // rows above were measured when they came.
  rowsHeight_ += item->view()->fittingSize().height;
  fitDocument();
}

void StackViewController::fitDocument()
{
  auto items = itemsView();
  items->setFrameSize({items->frame().size.width, std::max(rowsHeight_, stackView()->fittingSize().height)});
}

void StackViewController::setItems(const std::vector<std::shared_ptr<NSViewController>>& items)
{
  assertMainThread("StackViewController.setItems");
  if (items != itemVCs_ && !changeInPlace(items)) {
    removeAllItems();
    const auto document = itemsView();
    for (const auto& item : items)
      StackItems::add(*this, *stackView(), item, document->frame(), stackView(), itemVCs_);
  }
  // Measuring solves every row's constraints again, so the stack is measured once, with
  // all its rows, and not each row on its own as well: the stack holds them all.
  rowsHeight_ = 0;
  fitDocument();
  rowsHeight_ = itemsView()->frame().height();
}

// Rows that stay, in the order they had, stay in place: only the rows that go are taken
// out and the new ones put in, so that the rows kept are neither detached nor measured
// from the start again.
bool StackViewController::changeInPlace(const std::vector<std::shared_ptr<NSViewController>>& items)
{
  std::vector<std::shared_ptr<NSViewController>> kept;
  for (const auto& item : itemVCs_)
    if (std::ranges::find(items, item) != items.end())
      kept.push_back(item);
  std::vector<std::shared_ptr<NSViewController>> keptInNewOrder;
  for (const auto& item : items)
    if (std::ranges::find(itemVCs_, item) != itemVCs_.end())
      keptInNewOrder.push_back(item);
  // A row twice, or kept rows in another order: built anew.
  if (kept.empty() || kept != keptInNewOrder || std::set(items.begin(), items.end()).size() != items.size())
    return false;
  for (const auto& item : std::vector(itemVCs_))
    if (std::ranges::find(items, item) == items.end())
      StackItems::remove(*stackView(), item, itemVCs_);
  const auto document = itemsView();
  for (std::size_t index = 0; index < items.size(); ++index)
    if (index >= itemVCs_.size() || itemVCs_[index] != items[index])
      StackItems::insert(*this, *stackView(), items[index], index, document->frame(), stackView(), itemVCs_);
  return true;
}

void StackViewController::scrollToItem(const std::shared_ptr<NSViewController>& item)
{
  assertMainThread("StackViewController.scrollToItem");
  auto itemView = item->view();
  const auto views = stackView()->views();
  const bool inStack =
      std::any_of(views.begin(), views.end(), [&](const auto& view) { return view->isEqual(itemView.get()); });
  if (!inStack)
    return;
  auto scroll = scrollView();
  auto document = scroll->documentView();
  if (!document)
    return;
  // The item's top edge at the top of the visible area, as far as the document allows.
  // The item's frame is in the stack's coordinates, which run up; the document's run down.
  const NSRect inDocument = document->convertFrom(itemView->bounds(), itemView.get());
  document->scroll({0, document->isFlipped() ? inDocument.minY() : inDocument.maxY()});
  scroll->voiceOverDocumentRefresh();
}
