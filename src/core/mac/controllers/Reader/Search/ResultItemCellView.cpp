#include "core/mac/controllers/Reader/Search/ResultItemCellView.h"

#include "core/mac/controllers/Reader/Search/ResultListParts.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/BasicButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/make.h"
#include "platform/reactive/operators/Merge.h"

std::shared_ptr<BasicView> ResultItemCellView::placeRoot(ResultItemCellView& cell)
{
  auto root = make<BasicView>(NSRect{{0, 0}, cell.frame().size});
  root->setTranslatesAutoresizingMaskIntoConstraints(false);
  cell.addSubview(root);
  addFullViewConstraints(root, std::static_pointer_cast<NSView>(cell.shared_from_this()));
  cell.theView_ = root;
  return root;
}

void ResultItemCellView::placeLines(ResultItemCellView& cell, const std::shared_ptr<BasicView>& root)
{
  const NSSize size = cell.frame().size;
  auto line = make<BasicBox>(NSRect{0, 0, 4, size.height});
  line->setWantsLayer(true);
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(line);
  auto bottom = make<BasicBox>(NSRect{0, size.height - 1, size.width, 1});
  bottom->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(bottom);
  NSLayoutConstraint::activate({
      line->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      line->topAnchor().constraintEqualTo(root->topAnchor()),
      line->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      line->widthAnchor().constraintEqualToConstant(4),
      bottom->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
      bottom->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      bottom->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      bottom->heightAnchor().constraintEqualToConstant(1),
  });
  cell.currentPageLine_ = line;
  cell.bottomLine_ = bottom;
}

std::shared_ptr<NSLayoutConstraint> ResultItemCellView::placeWideButton(const std::shared_ptr<BasicView>& root,
                                                                       const std::shared_ptr<BasicButton>& button,
                                                                       CGFloat height, CGFloat spaceBelow)
{
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(button);
  auto buttonHeight = button->heightAnchor().constraintEqualToConstant(height);
  // In between the row's frame and the button may differ.
  auto bottomPin = root->bottomAnchor().constraintEqualTo(button->bottomAnchor(), spaceBelow);
  bottomPin->setPriority(NSLayoutPriorityDefaultHigh);
  NSLayoutConstraint::activate({
      button->leadingAnchor().constraintEqualTo(root->leadingAnchor(), leadingRoom),
      root->trailingAnchor().constraintEqualTo(button->trailingAnchor(), horizontalRoom - leadingRoom),
      button->topAnchor().constraintEqualTo(root->topAnchor()),
      bottomPin,
      buttonHeight,
  });
  return buttonHeight;
}

void ResultItemCellView::setCallbacks(Callback actionMethod, Callback tabMethod, Callback backtabMethod,
                                      Callback resizedMethod)
{
  subscriptions_.clear();
  actionMethod_ = std::move(actionMethod);
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  resizedMethod_ = std::move(resizedMethod);
}

void ResultItemCellView::showMarks(const std::string& label, bool isCurrentPage)
{
  setBackgroundColor(paletteAllOnes());
  theView()->setBackgroundColor(paletteAllOnes());
  styleCurrentPageLine(*currentPageLine(), isCurrentPage);
  labelText_ = label;
  setAccessibilityLabel(isCurrentPage ? currentPageLabel(labelText_) : labelText_);
}

void ResultItemCellView::showBottomLine(bool shown)
{
  auto bottom = bottomLine();
  if (shown)
    styleBottomLine(*bottom);
  bottom->setHidden(!shown);
}

void ResultItemCellView::bindActionAndKeys(const BasicButton& button)
{
  std::weak_ptr<ResultItemCellView> weakSelf = std::static_pointer_cast<ResultItemCellView>(shared_from_this());
  using Self = ResultItemCellView;
  subscriptions_.push_back(Observable<void>::merge(button.pressed(), pressed()).sink(weakSelf, [](Self& self) {
    if (self.actionMethod_)
      self.actionMethod_();
  }));
  auto root = theView();
  root->setOverrideTabHandling(true);
  subscriptions_.push_back(root->tabPressed().sink(weakSelf, [](Self& self) {
    if (self.tabMethod_)
      self.tabMethod_();
  }));
  subscriptions_.push_back(root->backTabPressed().sink(weakSelf, [](Self& self) {
    if (self.backtabMethod_)
      self.backtabMethod_();
  }));
}

void ResultItemCellView::tellResized() const
{
  if (resizedMethod_)
    resizedMethod_();
}

void ResultItemCellView::setFrame(NSRect newFrame)
{
  const CGFloat before = frame().width();
  BasicTableCellView::setFrame(newFrame);
  if (newFrame.width() != before)
    widthChanged();
}

void ResultItemCellView::setCurrentPage()
{
  currentPageLine()->setHidden(false);
  setAccessibilityLabel(currentPageLabel(labelText_));
}

void ResultItemCellView::clearCurrentPage()
{
  currentPageLine()->setHidden(true);
  setAccessibilityLabel(labelText_);
}
