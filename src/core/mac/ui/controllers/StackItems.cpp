#include "core/mac/ui/controllers/StackItems.h"

#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/NSViewController.h"

#include <algorithm>

namespace StackItems {

void add(NSViewController& owner, NSStackView& stack, const std::shared_ptr<NSViewController>& item,
         NSRect referenceFrame, const std::shared_ptr<NSView>& widthReference,
         std::vector<std::shared_ptr<NSViewController>>& items)
{
  insert(owner, stack, item, items.size(), referenceFrame, widthReference, items);
}

void insert(NSViewController& owner, NSStackView& stack, const std::shared_ptr<NSViewController>& item,
            std::size_t index, NSRect referenceFrame, const std::shared_ptr<NSView>& widthReference,
            std::vector<std::shared_ptr<NSViewController>>& items)
{
  const auto& children = owner.childViewControllers();
  const bool isChild = std::any_of(children.begin(), children.end(),
                                   [&](const auto& child) { return child->isEqual(item.get()); });
  if (!isChild)
    owner.addChild(item);
  auto view = item->view();
  view->setFrame({0, referenceFrame.maxY(), referenceFrame.size.width, view->frame().size.height});
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  index = std::min(index, items.size());
  stack.insertView(view, index, NSStackViewGravity::top);
  addWidthConstraints(view, widthReference);
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), item);
}

void remove(NSStackView& stack, const std::shared_ptr<NSViewController>& item,
            std::vector<std::shared_ptr<NSViewController>>& items)
{
  stack.removeView(item->view());
  if (item->parent())
    item->removeFromParent();
  std::erase(items, item);
}

void removeAll(NSViewController& owner, NSStackView& stack, std::vector<std::shared_ptr<NSViewController>>& items)
{
  stack.setSubviews({});
  while (!owner.childViewControllers().empty())
    owner.childViewControllers().back()->removeFromParent();
  items.clear();
}

} // namespace StackItems
