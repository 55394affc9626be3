#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <string>
#include <vector>

class BasicScrollView;
class BasicView;
class FlippedClipped;
class NSStackView;

// A vertical stack of child view controllers inside a scroll view, for lists that can
// outgrow their space. Neither the scroll view nor its clip view takes keyboard focus.
class StackViewController : public NSViewController {
public:
  explicit StackViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  virtual void removeAllItems();
  // The scroll view's accessibility label and help.
  virtual void setup(const std::string& label, const std::string& help);
  // Appends the item as the last row, as wide as the stack.
  virtual void addItem(const std::shared_ptr<NSViewController>& item);
  // Shows exactly these items, in this order, as removeAllItems and addItem for each
  // would, but with the document as tall as the whole stack measured once. Items
  // already shown that stay in the same order stay in place (keeping the focus and the
  // scroll position): only the rows that come or go are put in or taken out.
  void setItems(const std::vector<std::shared_ptr<NSViewController>>& items);
  // Scrolls the document to the item's row; an item not in the stack does nothing.
  virtual void scrollToItem(const std::shared_ptr<NSViewController>& item);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<BasicScrollView> scrollView() const { return scrollView_.get(); }
  std::shared_ptr<FlippedClipped> clippedView() const { return clippedView_.get(); }
  std::shared_ptr<NSView> itemsView() const { return itemsView_.get(); }
  std::shared_ptr<NSStackView> stackView() const { return stackView_.get(); }
  const std::vector<std::shared_ptr<NSViewController>>& itemVCs() const { return itemVCs_; }

private:
  // The document as tall as its rows, or as the stack needs if that is more.
  void fitDocument();
  // Moves the stack to these items by taking out and putting in rows, when the rows it
  // keeps keep their order; false, having changed nothing, when they do not.
  bool changeInPlace(const std::vector<std::shared_ptr<NSViewController>>& items);

  std::shared_ptr<BasicView> theView_;
  weak<BasicScrollView> scrollView_;
  weak<FlippedClipped> clippedView_;
  weak<NSView> itemsView_;
  weak<NSStackView> stackView_;
  std::vector<std::shared_ptr<NSViewController>> itemVCs_;
  CGFloat rowsHeight_ = 0;
};
