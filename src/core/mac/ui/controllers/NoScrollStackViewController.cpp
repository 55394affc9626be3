#include "core/mac/ui/controllers/NoScrollStackViewController.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/controllers/StackItems.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSStackView.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainThread.h"

void NoScrollStackViewController::loadView()
{
  auto root = make<BasicView>(NSCoder{});
  root->setFrame({0, 0, 200, 120});
  auto stack = make<NSStackView>(NSCoder{});
  stack->setOrientation(NSUserInterfaceLayoutOrientation::vertical);
  stack->setAlignment(NSLayoutAttribute::leading);
  stack->setSpacing(0);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The stack is the root's first subview, so that rows pass the width helper's test.
  root->addSubview(stack);
  auto top = stack->topAnchor().constraintEqualTo(root->topAnchor(), 8);
  auto bottom = root->bottomAnchor().constraintEqualTo(stack->bottomAnchor(), 8);
  NSLayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                root->trailingAnchor().constraintEqualTo(stack->trailingAnchor()), top, bottom});
  setView(root);
  theView_ = root;
  stackView_ = stack;
  stackViewTopConstraint_ = top;
  stackViewBottomConstraint_ = bottom;
}

void NoScrollStackViewController::viewDidLoad()
{
  NSViewController::viewDidLoad();
  theView_->setBackgroundColor(paletteAllOnes());
  stackViewTopConstraint()->setConstant(0);
  stackViewBottomConstraint()->setConstant(0);
}

void NoScrollStackViewController::setVerticalInsets(CGFloat inset)
{
  assertMainThread("NoScrollStackViewController.setVerticalInsets");
  stackViewTopConstraint()->setConstant(inset);
  stackViewBottomConstraint()->setConstant(inset);
}

void NoScrollStackViewController::removeAllItems()
{
  assertMainThread("NoScrollStackViewController.removeAllItems");
  StackItems::removeAll(*this, *stackView(), itemVCs_);
}

void NoScrollStackViewController::addItem(const std::shared_ptr<NSViewController>& item)
{
  assertMainThread("NoScrollStackViewController.addItem");
  StackItems::add(*this, *stackView(), item, view()->frame(), view(), itemVCs_);
}
