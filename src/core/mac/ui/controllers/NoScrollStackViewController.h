#pragma once

#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/weak.h"

#include <memory>
#include <vector>

class BasicView;
class NSLayoutConstraint;
class NSStackView;

// A vertical stack of child view controllers, one row each, without scrolling (the
// popup menus are built from it).
class NoScrollStackViewController : public NSViewController {
public:
  explicit NoScrollStackViewController(const NSCoder& coder) : NSViewController(coder) {}

  void loadView() override;
  void viewDidLoad() override;

  // The space above and below the stack.
  virtual void setVerticalInsets(CGFloat inset);
  virtual void removeAllItems();
  // Appends the item as the last row, as wide as the controller's view.
  virtual void addItem(const std::shared_ptr<NSViewController>& item);

  std::shared_ptr<BasicView> theView() const { return theView_; }
  std::shared_ptr<NSStackView> stackView() const { return stackView_.get(); }
  std::shared_ptr<NSLayoutConstraint> stackViewTopConstraint() const { return stackViewTopConstraint_.get(); }
  std::shared_ptr<NSLayoutConstraint> stackViewBottomConstraint() const { return stackViewBottomConstraint_.get(); }
  const std::vector<std::shared_ptr<NSViewController>>& itemVCs() const { return itemVCs_; }

private:
  std::shared_ptr<BasicView> theView_;
  weak<NSStackView> stackView_;
  weak<NSLayoutConstraint> stackViewTopConstraint_;
  weak<NSLayoutConstraint> stackViewBottomConstraint_;
  std::vector<std::shared_ptr<NSViewController>> itemVCs_;
};
