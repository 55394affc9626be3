#include "core/mac/ui/tables/DisclosureChapterCellView.h"

#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/text/NSAttributedStringMeasuring.h"
#include "core/mac/ui/views/BasicView.h"
#include "platform/appkit/controls/NSTextField.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StringFormat.h"
#include "platform/reactive/operators/Merge.h"

void DisclosureChapterCellView::setOutlets(const Outlets& outlets)
{
  theView_ = outlets.root;
  disclosureButton_ = outlets.chevron;
  titleTextField_ = outlets.title;
  titleTextHeightConstraint_ = outlets.titleHeight;
  titleTextFieldTrailingConstraint_ = outlets.titleTrailing;
}

void DisclosureChapterCellView::beginConfiguration(const std::string& title, Callback tabMethod,
                                                   Callback backtabMethod, Callback upArrowMethod,
                                                   Callback downArrowMethod)
{
  tabMethod_ = std::move(tabMethod);
  backtabMethod_ = std::move(backtabMethod);
  upArrowMethod_ = std::move(upArrowMethod);
  downArrowMethod_ = std::move(downArrowMethod);
  titleText_ = title;
  subscriptions_.clear();
}

void DisclosureChapterCellView::prepareLook()
{
  setBackgroundColor(paletteAllOnes());
  auto chevron = disclosureButton();
  chevron->setupAnimation();
  chevron->rebuildImages();
  theView()->setBackgroundColor(paletteAllOnes());
}

void DisclosureChapterCellView::showDisclosure(std::optional<bool> expanded, Callback pressed)
{
  auto chevron = disclosureButton();
  if (!expanded) {
    setItemResponders(std::vector<std::shared_ptr<NSView>>{});
    chevron->setHidden(true);
    return;
  }
  chevron->setState(*expanded ? NSControlStateValue::on : NSControlStateValue::off);
  chevron->setAngle(*expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  chevron->setHidden(false);
  setItemResponders(std::vector<std::shared_ptr<NSView>>{chevron});
  const std::weak_ptr<DisclosureChapterCellView> weakSelf =
      std::static_pointer_cast<DisclosureChapterCellView>(shared_from_this());
  subscriptions_.push_back(Observable<void>::merge(chevron->pressed(), theView()->pressed(), this->pressed())
                               .sink(weakSelf, [pressed](DisclosureChapterCellView& self) {
                                 // A copy: the press may configure the row again.
                                 const Callback run = pressed;
                                 if (run)
                                   run();
                                 self.updateDisclosureAccessibility();
                               }));
  updateDisclosureAccessibility();
}

void DisclosureChapterCellView::bindTrackingAndKeys()
{
  const std::weak_ptr<DisclosureChapterCellView> weakSelf =
      std::static_pointer_cast<DisclosureChapterCellView>(shared_from_this());
  using Self = DisclosureChapterCellView;
  auto chevron = disclosureButton();
  auto root = theView();
  const auto showHover = [](Self& self, bool hovered) {
    self.disclosureButton()->showHoverForState(hovered);
  };
  subscriptions_.push_back(
      chevron->enteredTrackingArea().sink(weakSelf, [showHover](Self& self) { showHover(self, true); }));
  subscriptions_.push_back(
      chevron->leftTrackingArea().sink(weakSelf, [showHover](Self& self, NSPoint) { showHover(self, false); }));
  root->setOverrideTabHandling(true);
  root->setOverrideArrowHandling(true);
  const auto call = [](const Callback& callback) {
    if (callback)
      callback();
  };
  subscriptions_.push_back(root->tabPressed().sink(weakSelf, [call](Self& self) { call(self.tabMethod_); }));
  subscriptions_.push_back(root->backTabPressed().sink(weakSelf, [call](Self& self) { call(self.backtabMethod_); }));
  subscriptions_.push_back(
      root->upArrowPressed().sink(weakSelf, [call](Self& self, bool) { call(self.upArrowMethod_); }));
  subscriptions_.push_back(
      root->downArrowPressed().sink(weakSelf, [call](Self& self, bool) { call(self.downArrowMethod_); }));
}

void DisclosureChapterCellView::updateDisclosureAccessibility()
{
  auto chevron = disclosureButton();
  const bool on = chevron->state() == NSControlStateValue::on;
  chevron->setToolTip(String::format(
      NSLocalizedString(on ? "%@, Expanded, click to collapse" : "%@, Collapsed, click to expand"), titleText_));
  chevron->setAccessibilityLabel(titleText_);
  chevron->setAccessibilityValue(on ? 1 : 0);
}

void DisclosureChapterCellView::setDisclosureState(bool expanded)
{
  auto chevron = disclosureButton();
  if (!chevron || chevron->isHidden())
    return;
  chevron->setState(expanded ? NSControlStateValue::on : NSControlStateValue::off);
  chevron->setAngle(expanded ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  updateDisclosureAccessibility();
}

CGFloat DisclosureChapterCellView::fittingTitleHeight() const
{
  const CGFloat width =
      frame().width() - 10 - disclosureButton()->frame().maxX() - titleTextFieldTrailingConstraint()->constant();
  return height(titleTextField()->attributedStringValue(), width, 2);
}

void DisclosureChapterCellView::draw(NSRect dirtyRect)
{
  if (auto chevron = disclosureButton())
    chevron->setAccessibilityFrame(accessibilityFrame());
  BasicTableCellView::draw(dirtyRect);
}
