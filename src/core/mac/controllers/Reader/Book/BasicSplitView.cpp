#include "core/mac/controllers/Reader/Book/BasicSplitView.h"

#include "core/mac/controllers/Reader/Book/ShowPanelViewController.h"
#include "core/mac/controllers/Reader/Margin/GutterViewController.h"
#include "core/mac/ui/NSColorFromHex.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/boxes/BasicBox.h"
#include "core/mac/ui/buttons/DisclosureButton.h"
#include "core/mac/ui/views/BasicView.h"
#include "core/mac/ui/views/LayoutConstraintHelpers.h"
#include "core/mac/util/BookState.h"
#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/layers/CABasicAnimation.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace {

constexpr CGFloat visibleDividerThickness = 3;
constexpr double panelAnimationDuration = 0.3;
constexpr double focusDelay = 0.5;
const char* const leftDividerKey = "leftDividerPosition";
const char* const rightDividerKey = "rightDividerPosition";

std::string marginTitle() { return NSLocalizedString("Margin notes"); }

} // namespace

// The details side: the right pane, or the left one in right-to-left layout.
struct BasicSplitView::DetailsSide {
  std::shared_ptr<BasicView> outer;
  std::shared_ptr<BasicBox> box;
  std::shared_ptr<BasicView> movable;
  std::shared_ptr<NSLayoutConstraint> edge;
  std::shared_ptr<NSLayoutConstraint> width;
};

struct BasicSplitView::Animation {
  bool leftAnimates = false;
  bool rightAnimates = false;
  bool showDisclosure = false;
  CGFloat leftDividerTarget = 0;
  CGFloat leadingTarget = 0;
  CGFloat rightDividerTarget = 0;
  CGFloat trailingTarget = 0;
  float angle = 0;
  CGFloat finalLeft = 0;
  CGFloat finalRight = 0;
};

BasicSplitView::BasicSplitView(const NSCoder& coder) : NSSplitView(coder), indexPanelTitle_(NSLocalizedString("toc_tag"))
{
  setVertical(true);
  setDividerStyle(NSSplitViewDividerStyle::thin);
}

BasicSplitView::~BasicSplitView() = default;

void BasicSplitView::didMake()
{
  NSSplitView::didMake();
  setLeftDividerPosition(0);
  setRightDividerPosition(0);
  setWantsLayer(true);
  registerAnimatableKey(
      leftDividerKey, [this] { return leftDividerPosition(); }, [this](CGFloat x) { setLeftDividerPosition(x); });
  registerAnimatableKey(
      rightDividerKey, [this] { return rightDividerPosition(); }, [this](CGFloat x) { setRightDividerPosition(x); });
  animations()[leftDividerKey] = std::make_shared<CABasicAnimation>(leftDividerKey);
  animations()[rightDividerKey] = std::make_shared<CABasicAnimation>(rightDividerKey);
  setAccessibilityTitle(NSLocalizedString("Book"));
}

// Divider positions

void BasicSplitView::setLeftDividerPosition(CGFloat position)
{
  currentLeftDividerPosition_ = position;
  if (subviews().size() >= 2)
    NSSplitView::setPosition(position, 0);
}

void BasicSplitView::setRightDividerPosition(CGFloat position)
{
  currentRightDividerPosition_ = position;
  if (subviews().size() >= 3)
    NSSplitView::setPosition(frame().width() - position - dividerThickness(), 1);
}

void BasicSplitView::setPosition(CGFloat position, long ofDividerAt)
{
  if (ofDividerAt == 0)
    currentLeftDividerPosition_ = position;
  else if (ofDividerAt == 1)
    currentRightDividerPosition_ = frame().width() - position - dividerThickness();
  NSSplitView::setPosition(position, ofDividerAt);
}

void BasicSplitView::reapplyDividerPositions()
{
  if (subviews().size() < 3)
    return;
  NSSplitView::setPosition(currentLeftDividerPosition_, 0);
  NSSplitView::setPosition(frame().width() - currentRightDividerPosition_ - dividerThickness(), 1);
}

CGFloat BasicSplitView::dividerThickness() const { return dividersHidden_ ? 0 : visibleDividerThickness; }

std::shared_ptr<NSColor> BasicSplitView::dividerColor() const
{
  static const auto rest = paletteNavbarAndButtonsBackground();
  return rest;
}

void BasicSplitView::drawDivider(NSRect in)
{
  static const auto hover = fromHex("#0093C4");
  const bool left = in.minX() <= currentLeftDividerPosition_ && currentLeftDividerPosition_ <= in.maxX();
  const CGFloat sideWidth = left ? currentLeftDividerPosition_ : currentRightDividerPosition_;
  const bool over = left ? mouseOverLeft_ : mouseOverRight_;
  (sideWidth > closedWidth_ && over ? hover : dividerColor())->setFill();
  NSRectFill(in);
}

// Configuration

void BasicSplitView::configure(const std::shared_ptr<BasicSplitViewProtocol>& delegate, const Panes& panes,
                               std::shared_ptr<NSColor> tintColor, std::shared_ptr<NSColor> hoverBackgroundColor,
                               const std::shared_ptr<BookState>& bookState)
{
  delegate_ = delegate;
  panes_ = panes;
  tintColor_ = std::move(tintColor);
  hoverBackgroundColor_ = std::move(hoverBackgroundColor);
  bookState_ = bookState;

  const auto sideBackground = colorTOCBackground();
  for (const auto& view : {panes.leftPanelOuterView, panes.leftPanelBoxView, panes.leftMovableView,
                           panes.rightPanelOuterView, panes.rightPanelBoxView, panes.rightMovableView})
    if (view)
      view->setBackgroundColor(sideBackground);
  for (const auto& box : {panes.leftPanelBox, panes.rightPanelBox})
    if (box) {
      box->setBackgroundColor(sideBackground);
      box->setAcceptsFirst(false);
    }
  if (panes.centerPanel)
    panes.centerPanel->setBackgroundColor(colorAllOnes());

  setDividerStyle(NSSplitViewDividerStyle::thin);
  dividersHidden_ = false;
  isRtoL_ = userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  restorePanelSizes();
  gutterExpanded_ = bookState ? bookState->getBool("gutterExpandedKey", false) : false;
  if (auto gutter = gutterVC())
    gutter->marginVisibilityChanged(gutterExpanded_);
  for (const auto& movable : {panes.leftMovableView, panes.rightMovableView})
    if (movable)
      movable->setHidden(true);
  closeBothPanels();
  splittersState = {SplitterSizability::none, SplitterSizability::none};
  updateGutterDisclosureAccessibility();
  observePanelHover();
  setDelegate(std::dynamic_pointer_cast<NSSplitViewDelegate>(shared_from_this()));
  savePanelSizes_ = true;
  updatePanelSides();
}

// Widths

void BasicSplitView::restorePanelSizes()
{
  auto restore = [this](CGFloat saved) {
    if (closedWidth_ >= saved)
      saved = defaultPanelWidth;
    else if (saved < minPanelWidth)
      saved = minPanelWidth;
    return std::min(saved, maxPanelWidth);
  };
  auto delegate = basicSplitViewDelegate();
  lastIndexPanelVisibleSize_ = restore(delegate ? delegate->tocWidth() : defaultPanelWidth);
  lastDetailsPanelVisibleSize_ = restore(delegate ? delegate->panelWidth() : defaultPanelWidth);
}

CGFloat BasicSplitView::indexPanelWidth() const
{
  return indexPanelVisible.value().value_or(false) ? lastIndexPanelVisibleSize_ : closedWidth_;
}

CGFloat BasicSplitView::detailsPanelWidth() const
{
  return detailsPanelVisible.value().value_or(false) ? lastDetailsPanelVisibleSize_ : closedWidth_;
}

CGFloat BasicSplitView::indexPanelMinimumWidth() const
{
  return indexPanelVisible.value().value_or(false) ? minPanelWidth : closedWidth_;
}

CGFloat BasicSplitView::detailsPanelMinimumWidth() const
{
  return detailsPanelVisible.value().value_or(false) ? minPanelWidth : closedWidth_;
}

CGFloat BasicSplitView::steppedPanelWidth(bool growing, CGFloat step, CGFloat width, CGFloat delta) const
{
  const CGFloat stepped = width + delta;
  if (step <= 1)
    return stepped;
  if (growing && width < maxPanelWidth)
    return std::min(stepped, maxPanelWidth);
  if (!growing && width > minPanelWidth)
    return std::max(stepped, minPanelWidth);
  return stepped;
}

std::optional<std::pair<CGFloat, CGFloat>> BasicSplitView::fittedPanelWidths(CGFloat index, CGFloat details) const
{
  auto opened = [this](CGFloat w) { return w <= closedWidth_ ? closedWidth_ : std::max(w, minPanelWidth); };
  CGFloat first = opened(index);
  CGFloat second = opened(details);
  auto minimum = [this](CGFloat w) { return w <= closedWidth_ ? closedWidth_ : minPanelWidth; };
  const CGFloat width = frame().width();
  const CGFloat t = dividerThickness();
  if (width < minimum(first) + minCenterPanelWidth + minimum(second) + 2 * t)
    return std::nullopt;
  const CGFloat center = width - (first + second + 2 * t);
  if (center >= minCenterPanelWidth)
    return std::make_pair(first, second);
  const CGFloat deficit = minCenterPanelWidth - center;
  if (first > minPanelWidth && second > minPanelWidth) {
    // Shared, but neither side goes below the narrowest open panel: what one side
    // cannot give the other does.
    CGFloat fromFirst = std::min(deficit / 2, first - minPanelWidth);
    const CGFloat fromSecond = std::min(deficit - fromFirst, second - minPanelWidth);
    fromFirst = deficit - fromSecond;
    return std::make_pair(first - fromFirst, second - fromSecond);
  }
  if (first > minPanelWidth)
    return std::make_pair(width - second - minCenterPanelWidth - 2 * t, second);
  if (second > minPanelWidth)
    return std::make_pair(first, width - first - minCenterPanelWidth - 2 * t);
  return std::make_pair(first, second);
}

void BasicSplitView::changePanelWidths(bool preferDetails, bool animate, Completion completion, CGFloat index,
                                       CGFloat details)
{
  auto fitted = fittedPanelWidths(index, details);
  if (!fitted) {
    if (preferDetails) {
      markIndexPanelClosed();
      index = closedWidth_;
    } else {
      showGutterInDetailsPanel();
      details = closedWidth_;
    }
    fitted = fittedPanelWidths(index, details);
  }
  lastChangeFitted_ = fitted.has_value();
  if (!fitted) {
    if (completion)
      completion();
    return;
  }
  applyPanelWidths(animate, std::move(completion), fitted->first, fitted->second);
}

void BasicSplitView::closeBothPanels() { changePanelWidths(true, false, {}, closedWidth_, closedWidth_); }

void BasicSplitView::applyPanelWidths(bool animate, Completion completion, CGFloat index, CGFloat details)
{
  const auto& p = panes_;
  if (!p.leftPanelBoxView || !p.leftPanelOuterView || !p.rightPanelOuterView || !p.rightPanelBoxView) {
    if (completion)
      completion();
    return;
  }
  const CGFloat left = std::max(isRtoL_ ? details : index, closedWidth_);
  const CGFloat right = std::max(isRtoL_ ? index : details, closedWidth_);
  if (!animate || !needsAnimatedChange(left, right)) {
    setPanelWidths(left, right);
    if (completion)
      completion();
    return;
  }
  animatePanelWidths(left, right, std::move(completion));
}

void BasicSplitView::setPanelWidths(CGFloat left, CGFloat right)
{
  const auto& p = panes_;
  if (!p.leftPanelBox || !p.leftPanelOuterView || !p.rightPanelOuterView || !p.rightPanelBox)
    return;
  setRightDividerPosition(right);
  setLeftDividerPosition(left);
  layoutPanelContents(left, right);
  // The boxes fill their panes.
  for (const auto& [box, outer] : {std::pair{p.leftPanelBox, p.leftPanelOuterView},
                                   std::pair{p.rightPanelBox, p.rightPanelOuterView}})
    if (box->frame() != outer->bounds())
      box->setFrame(outer->bounds());
  updateSplittersState(left, right);
}

BasicSplitView::SplitterSizability BasicSplitView::sizability(CGFloat width, CGFloat center) const
{
  if (width <= closedWidth_)
    return SplitterSizability::none;
  if (width <= minPanelWidth)
    return center > minCenterPanelWidth ? SplitterSizability::grow : SplitterSizability::none;
  if (width < maxPanelWidth)
    return center > minCenterPanelWidth ? SplitterSizability::both : SplitterSizability::shrink;
  return SplitterSizability::shrink;
}

void BasicSplitView::updateSplittersState(CGFloat left, CGFloat right)
{
  const CGFloat center = frame().width() - (left + right + 2 * dividerThickness());
  const auto leftState = sizability(left, center);
  const auto rightState = sizability(right, center);
  splittersState = isRtoL_ ? Sizabilities{rightState, leftState} : Sizabilities{leftState, rightState};
  setSplitterRole(false, leftState != SplitterSizability::none);
  setSplitterRole(true, rightState != SplitterSizability::none);
}

bool BasicSplitView::needsAnimatedChange(CGFloat left, CGFloat right) const
{
  const auto& p = panes_;
  if (!p.leftMovableLeadingConstraint || !p.rightMovableTrailingConstraint)
    return false;
  if (p.leftPanelOuterView->frame().width() != left || p.rightPanelOuterView->frame().width() != right)
    return true;
  auto gutter = gutterVC();
  if (!gutter || currentDetailsPanelViewController() != gutter)
    return false;
  if (isRtoL_)
    return p.leftMovableLeadingConstraint->constant() < 0;
  if (gutterExpanded_)
    return false;
  return p.rightMovableTrailingConstraint->constant() == 0;
}

void BasicSplitView::animatePanelWidths(CGFloat left, CGFloat right, Completion completion)
{
  const auto& p = panes_;
  if (!p.leftMovableLeadingConstraint || !p.leftMovableWidthConstraint || !p.leftPanelOuterView ||
      !p.leftMovableView || !p.rightPanelOuterView || !p.rightMovableView || !p.rightMovableWidthConstraint ||
      !p.rightMovableTrailingConstraint) {
    if (completion)
      completion();
    return;
  }
  runningAnimation_ = true;
  Animation a;
  a.leftDividerTarget = closedWidth_;
  a.rightDividerTarget = closedWidth_;
  a.finalLeft = left;
  a.finalRight = right;
  auto& leading = *p.leftMovableLeadingConstraint;
  auto& trailing = *p.rightMovableTrailingConstraint;

  if (p.leftPanelOuterView->frame().width() != left) {
    a.leftAnimates = true;
    if (p.leftPanelOuterView->frame().width() <= closedWidth_) {
      leading.setConstant(isRtoL_ ? left : -left);
      p.leftMovableWidthConstraint->setConstant(left);
      a.leftDividerTarget = left;
    } else {
      a.leadingTarget = isRtoL_ ? closedWidth_ : -(leftPanelView_ ? leftPanelView_->frame().width() : closedWidth_);
    }
    p.leftMovableView->setHidden(false);
  }
  if (p.rightPanelOuterView->frame().width() != right) {
    a.rightAnimates = true;
    if (p.rightPanelOuterView->frame().width() <= closedWidth_) {
      trailing.setConstant(isRtoL_ ? closedWidth_ : -closedWidth_);
      p.rightMovableWidthConstraint->setConstant(right);
      a.rightDividerTarget = right;
    } else {
      a.trailingTarget = isRtoL_ ? closedWidth_ : -p.rightMovableWidthConstraint->constant();
    }
    p.rightMovableView->setHidden(false);
  }

  auto gutter = gutterVC();
  const auto gutterView = gutter && gutter->isViewLoaded() ? gutter->view() : nullptr;
  const bool gutterInstalled = gutter && currentDetailsPanelViewController() == gutter;
  bool expanded = false;
  if (isRtoL_) {
    bool marginPath = a.leftAnimates && leftPanelView_ == gutterView;
    if (!marginPath && gutterInstalled && leading.constant() < 0 && left <= closedWidth_) {
      leading.setConstant(0);
      marginPath = true;
    }
    if (marginPath) {
      a.leftAnimates = true;
      a.showDisclosure = true;
      if (a.leftDividerTarget > closedWidth_) {
        leading.setConstant(leading.constant() - closedWidth_);
        expanded = true;
      } else {
        a.leadingTarget = 0;
      }
    }
    if (gutterDisclosureTrailingConstraint_)
      gutterDisclosureTrailingConstraint_->setConstant(gutterOpenDisclosureConstraint);
  } else {
    bool marginPath = a.rightAnimates && rightPanelView_ == gutterView;
    if (!marginPath && gutterInstalled && trailing.constant() == 0 && right <= closedWidth_) {
      const CGFloat movableWidth = p.rightMovableView->frame().width();
      trailing.setConstant(closedWidth_ - movableWidth);
      p.rightMovableView->setFrameOrigin({0, 0});
      a.trailingTarget = -movableWidth;
      marginPath = true;
    }
    if (marginPath) {
      if (a.rightDividerTarget > closedWidth_) {
        trailing.setConstant(0);
        expanded = true;
      } else {
        a.trailingTarget += closedWidth_;
        if (gutterDisclosureTrailingConstraint_)
          gutterDisclosureTrailingConstraint_->setConstant(gutterOpenDisclosureConstraint);
      }
      a.showDisclosure = true;
      a.rightAnimates = true;
    }
  }
  a.angle = expanded && gutterDisclosureButton_ ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle;
  if (gutterDisclosureButton_)
    gutterDisclosureButton_->setHidden(!a.showDisclosure);
  runPanelAnimation(a, std::move(completion));
}

void BasicSplitView::runPanelAnimation(const Animation& a, Completion completion)
{
  const auto leading = panes_.leftMovableLeadingConstraint;
  const auto trailing = panes_.rightMovableTrailingConstraint;
  if (!leading || !trailing) {
    if (completion)
      completion();
    return;
  }
  dividersHidden_ = true;
  const auto button = gutterDisclosureButton_;
  const bool turnButton = button && !button->isHidden() && a.showDisclosure;
  if (turnButton && gutterDisclosureTrailingConstraint_)
    gutterDisclosureTrailingConstraint_->setConstant(gutterOpenDisclosureConstraint);
  const unsigned generation = ++animationGeneration_;
  auto self = std::static_pointer_cast<BasicSplitView>(shared_from_this());
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(panelAnimationDuration);
        context.setTimingFunction(CAMediaTimingFunction(CAMediaTimingFunction::Name::linear));
        context.setAllowsImplicitAnimation(true);
        if (a.leftAnimates) {
          if (a.leftDividerTarget <= closedWidth_)
            NSView::animator().setValue(leftDividerKey, a.leftDividerTarget);
          else
            animator().setPosition(a.leftDividerTarget, 0);
          leading->animator().setConstant(a.leadingTarget);
        }
        if (a.rightAnimates) {
          if (a.rightDividerTarget <= closedWidth_)
            NSView::animator().setValue(rightDividerKey, a.rightDividerTarget);
          else
            animator().setPosition(frame().width() - a.rightDividerTarget, 1);
          trailing->animator().setConstant(a.trailingTarget);
        }
        if (turnButton)
          button->animator().setValue("angle", a.angle);
      },
      [weakSelf = std::weak_ptr<BasicSplitView>(self), generation, left = a.finalLeft, right = a.finalRight,
       completion = std::move(completion)] {
        auto self = weakSelf.lock();
        // A later animation took over: it lays the panes out when it ends.
        if (self && generation == self->animationGeneration_) {
          self->dividersHidden_ = false;
          self->runningAnimation_ = false;
          self->setPanelWidths(left, right);
        }
        if (completion)
          completion();
      });
}

// Layout of the pane contents

// A panel that hides or goes with the keyboard focus in it hands the focus to the book:
// left with the window, the focus would take the reader's commands out of the responder
// chain, and its menu items would stay disabled until the page is clicked.
void BasicSplitView::moveFocusToBookFrom(const std::shared_ptr<NSView>& closing)
{
  const auto window = this->window();
  const auto focused = window ? std::dynamic_pointer_cast<NSView>(window->firstResponder()) : nullptr;
  if (!closing || !focused || !focused->isDescendant(closing.get()))
    return;
  if (const auto delegate = basicSplitViewDelegate())
    delegate->focusBook();
}

void BasicSplitView::layoutPanelContents(CGFloat left, CGFloat right)
{
  const auto& p = panes_;
  if (!p.leftPanelBoxView || !p.leftMovableView || !p.rightMovableView || !p.leftPanelOuterView ||
      !p.rightPanelOuterView || !p.rightPanelBoxView || !p.leftMovableLeadingConstraint ||
      !p.leftMovableWidthConstraint || !p.rightMovableWidthConstraint || !p.rightMovableTrailingConstraint)
    return;
  const CGFloat height = frame().height();
  if (p.leftPanelBoxView->frame().width() != left)
    p.leftPanelBoxView->setFrameSize({left, height});
  if (left > closedWidth_)
    p.leftMovableWidthConstraint->setConstant(left);
  if (p.rightPanelBoxView->frame().width() != right)
    p.rightPanelBoxView->setFrameSize({right, height});
  if (right > closedWidth_)
    p.rightMovableWidthConstraint->setConstant(right);

  bool leftHidden = left <= closedWidth_ || !leftPanelView_;
  bool rightHidden = right <= closedWidth_ || !rightPanelView_;
  CGFloat leading = leftHidden ? p.leftMovableLeadingConstraint->constant() : 0;
  CGFloat trailing = rightHidden ? p.rightMovableTrailingConstraint->constant() : 0;
  if (gutterDisclosureTrailingConstraint_)
    gutterDisclosureTrailingConstraint_->setConstant(gutterOpenDisclosureConstraint);
  // The collapsed margin strip lives in the details side's movable view.
  if (gutterVisible_) {
    if (isRtoL_) {
      leftHidden = false;
      if (left <= closedWidth_)
        leading = 0;
    } else {
      rightHidden = false;
      if (right <= closedWidth_)
        trailing = closedWidth_ - p.rightMovableView->frame().width();
    }
  }
  if (leftHidden && !p.leftMovableView->isHidden())
    moveFocusToBookFrom(p.leftMovableView);
  if (rightHidden && !p.rightMovableView->isHidden())
    moveFocusToBookFrom(p.rightMovableView);
  p.leftMovableView->setHidden(leftHidden);
  p.rightMovableView->setHidden(rightHidden);
  p.leftMovableLeadingConstraint->setConstant(leading);
  p.rightMovableTrailingConstraint->setConstant(trailing);

  if (indexPanelVisible.value().value_or(false) && savePanelSizes_ && indexPanelViewController()) {
    lastIndexPanelVisibleSize_ = isRtoL_ ? right : left;
    saveIndexPanelVisibleSize = lastIndexPanelVisibleSize_;
  }
  if (detailsPanelVisible.value().value_or(false) && savePanelSizes_) {
    if (auto details = currentDetailsPanelViewController()) {
      const CGFloat width = isRtoL_ ? left : right;
      auto gutter = gutterVC();
      if (width != lastDetailsPanelVisibleSize_ && gutter && details == gutter)
        gutter->updateWidth(width);
      lastDetailsPanelVisibleSize_ = width;
      saveDetailsPanelVisibleSize = width;
    }
  }
  if (gutterDisclosureButton_) {
    if (gutterVisible_) {
      gutterDisclosureButton_->setHidden(false);
      gutterDisclosureButton_->setState(gutterExpanded_ ? NSControlStateValue::on : NSControlStateValue::off);
      gutterDisclosureButton_->setAngle(gutterExpanded_ ? DisclosureButton::expandedAngle
                                                        : DisclosureButton::collapsedAngle);
      updateGutterDisclosureAccessibility();
    } else {
      gutterDisclosureButton_->setHidden(true);
    }
  }
  p.leftPanelOuterView->removeOwnTrackingAreas();
  p.rightPanelOuterView->removeOwnTrackingAreas();
  if (rightDividerPosition() != right)
    setRightDividerPosition(right);
  if (leftDividerPosition() != left)
    setLeftDividerPosition(left);
  if (p.leftPanelOuterView->frame().width() > closedWidth_)
    addDividerTrackingArea(p.leftPanelOuterView, p.leftPanelOuterView->bounds().width());
  if (p.rightPanelOuterView->frame().width() > closedWidth_)
    addDividerTrackingArea(p.rightPanelOuterView, -dividerThickness());
  updateSplittersState(left, right);
}

void BasicSplitView::addDividerTrackingArea(const std::shared_ptr<BasicView>& outer, CGFloat x)
{
  outer->removeOwnTrackingAreas();
  const NSRect bounds = outer->bounds();
  constexpr unsigned options = NSTrackingAreaOptions::mouseEnteredAndExited | NSTrackingAreaOptions::activeAlways;
  outer->addTrackingArea(std::make_shared<NSTrackingArea>(
      NSRect{x, bounds.minY(), dividerThickness(), bounds.height()}, NSTrackingAreaOptions{options}, outer,
      NSTrackingArea::UserInfo{{BasicView::trackingIdTag, std::string(BasicView::trackingIdTag)}}));
}

// The split view's own delegate

CGFloat BasicSplitView::paneWidth(const std::shared_ptr<BasicView>& outer) const
{
  return std::max(outer->frame().width(), closedWidth_);
}

void BasicSplitView::splitViewWillResizeSubviews(const Notification&)
{
  if (runningAnimation_ || !panes_.leftPanelOuterView || !panes_.rightPanelOuterView)
    return;
  layoutPanelContents(paneWidth(panes_.leftPanelOuterView), paneWidth(panes_.rightPanelOuterView));
}

void BasicSplitView::splitViewDidResizeSubviews(const Notification&)
{
  setMouseOver(mouseOverLeft_, false);
  setMouseOver(mouseOverRight_, false);
  // The widths a drag ended at are taken in now; waiting for the next drag step or
  // layout pass would lose the last step, and the next refit would undo it.
  if (!runningAnimation_ && panes_.leftPanelOuterView && panes_.rightPanelOuterView)
    layoutPanelContents(paneWidth(panes_.leftPanelOuterView), paneWidth(panes_.rightPanelOuterView));
  updatePanelSides();
}

// Each step of a slide resizes the panes: a side counts as a panel from the first step
// that widens it past its closed strip until the step that closes it.
void BasicSplitView::updatePanelSides()
{
  const auto& p = panes_;
  if (!p.leftPanelOuterView || !p.rightPanelOuterView)
    return;
  const auto gutter = gutterVC();
  const bool marginShown = gutter && currentDetailsPanelViewController() == gutter;
  const auto showsPanel = [&](const BasicView& outer, bool details) {
    return outer.frame().width() > closedWidth_ + 0.5 && !(details && marginShown);
  };
  const PanelSides sides{showsPanel(*p.leftPanelOuterView, isRtoL_), showsPanel(*p.rightPanelOuterView, !isRtoL_)};
  if (sides != panelSides.value())
    panelSides = sides;
}

void BasicSplitView::setMouseOver(bool& flag, bool value)
{
  flag = value;
  setNeedsDisplay(true);
}

CGFloat BasicSplitView::splitViewConstrainMaxCoordinate(NSSplitView&, CGFloat, long dividerIndex)
{
  const CGFloat width = frame().width();
  if (runningAnimation_ || !panes_.leftPanelOuterView || !panes_.rightPanelOuterView)
    return width;
  layoutPanelContents(paneWidth(panes_.leftPanelOuterView), paneWidth(panes_.rightPanelOuterView));
  const CGFloat t = dividerThickness();
  const CGFloat leftModel = isRtoL_ ? detailsPanelWidth() : indexPanelWidth();
  const CGFloat rightModel = isRtoL_ ? indexPanelWidth() : detailsPanelWidth();
  const CGFloat rightMinimum = isRtoL_ ? indexPanelMinimumWidth() : detailsPanelMinimumWidth();
  if (dividerIndex == 0) {
    if (leftModel <= closedWidth_)
      return closedWidth_;
    return std::min(maxPanelWidth, width - 2 * t - rightModel - minCenterPanelWidth);
  }
  if (dividerIndex == 1)
    return width - rightMinimum - t;
  return 0;
}

CGFloat BasicSplitView::splitViewConstrainMinCoordinate(NSSplitView&, CGFloat, long dividerIndex)
{
  if (runningAnimation_ || !panes_.leftPanelOuterView || !panes_.rightPanelOuterView)
    return closedWidth_;
  layoutPanelContents(paneWidth(panes_.leftPanelOuterView), paneWidth(panes_.rightPanelOuterView));
  const CGFloat t = dividerThickness();
  const CGFloat leftModel = isRtoL_ ? detailsPanelWidth() : indexPanelWidth();
  const CGFloat leftMinimum = isRtoL_ ? detailsPanelMinimumWidth() : indexPanelMinimumWidth();
  if (dividerIndex == 0)
    return leftMinimum;
  if (dividerIndex == 1)
    return std::max(leftModel + minCenterPanelWidth + t, frame().width() - maxPanelWidth - t);
  return 0;
}

void BasicSplitView::splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize)
{
  if (runningAnimation_)
    return;
  adjustSubviews();
  changePanelWidths(true, false, {}, indexPanelWidth(), detailsPanelWidth());
  if (auto* basic = dynamic_cast<BasicSplitView*>(&splitView))
    basic->reapplyDividerPositions();
}

NSRect BasicSplitView::splitViewEffectiveRect(NSSplitView&, NSRect proposedEffectiveRect, NSRect, long dividerIndex)
{
  const auto& left = panes_.leftPanelBoxView;
  const auto& right = panes_.rightPanelBoxView;
  if (!left || !right)
    return proposedEffectiveRect;
  if ((dividerIndex == 0 && left->frame().width() <= closedWidth_) ||
      (dividerIndex == 1 && right->frame().width() <= closedWidth_))
    return NSZeroRect;
  return proposedEffectiveRect;
}

// Keyboard resizing and narrow windows

bool BasicSplitView::moveDivider(bool leftPanel, bool towardLeft, CGFloat step)
{
  const bool growing = leftPanel ? !towardLeft : towardLeft;
  const auto state = leftPanel ? splittersState.value().first : splittersState.value().second;
  if ((growing && state == SplitterSizability::shrink) || (!growing && state == SplitterSizability::grow))
    return false;
  CGFloat index = indexPanelWidth();
  CGFloat details = detailsPanelWidth();
  const bool changesIndex = leftPanel != isRtoL_;
  const CGFloat delta = growing ? step : -step;
  if (changesIndex)
    index = steppedPanelWidth(growing, step, index, delta);
  else
    details = steppedPanelWidth(growing, step, details, delta);
  const CGFloat t = dividerThickness();
  if (index > closedWidth_ && (index > maxPanelWidth || index < minPanelWidth))
    return false;
  if (details > closedWidth_ && (details > maxPanelWidth || details < minPanelWidth - t))
    return false;
  if (frame().width() - (2 * t + index + details) < minCenterPanelWidth)
    return false;
  changePanelWidths(!changesIndex, false, {}, index, details);
  return true;
}

void BasicSplitView::fitPanelsToWidth()
{
  if (detailsPanelWidth() > closedWidth_ && minPanelWidth > frame().width() - 2 * minPanelWidth &&
      indexPanelWidth() > closedWidth_)
    toggleIndexPanel(false, false);
}

// Details content and the margin

BasicSplitView::DetailsSide BasicSplitView::detailsSide() const
{
  const auto& p = panes_;
  if (isRtoL_)
    return {p.leftPanelOuterView, p.leftPanelBox, p.leftMovableView, p.leftMovableLeadingConstraint,
            p.leftMovableWidthConstraint};
  return {p.rightPanelOuterView, p.rightPanelBox, p.rightMovableView, p.rightMovableTrailingConstraint,
          p.rightMovableWidthConstraint};
}

void BasicSplitView::setDetailsPanelView(const std::shared_ptr<NSView>& view)
{
  (isRtoL_ ? leftPanelView_ : rightPanelView_) = view;
  const auto side = detailsSide();
  if (side.edge)
    side.edge->setConstant(0);
  if (side.width)
    side.width->setConstant(lastDetailsPanelVisibleSize_);
}

void BasicSplitView::setDetailsBoxLabel(const std::string& title)
{
  if (auto box = detailsSide().box)
    box->setAccessibilityLabel(String::format(NSLocalizedString("%@ Panel"), title));
}

void BasicSplitView::showDetailsPanel(const std::shared_ptr<NSViewController>& viewController,
                                      const std::string& title, bool animate, Completion completion)
{
  setDetailsPanelView(viewController->view());
  const auto side = detailsSide();
  if (!side.movable || !side.box) {
    if (completion)
      completion();
    return;
  }
  setDetailsBoxLabel(title);
  bool visible = true;
  if (viewController != currentDetailsPanelViewController()) {
    installDetailsPanelViewController(viewController, side.movable);
    auto gutter = gutterVC();
    gutterVisible_ = gutter && viewController == gutter;
    if (gutterVisible_) {
      gutter->setExpanded(gutterExpanded_, lastDetailsPanelVisibleSize_);
      gutter->finishExpandCollapse(gutterExpanded_);
      visible = gutterExpanded_;
    } else if (gutter) {
      gutter->marginVisibilityChanged(false);
    }
  }
  setDetailsPanelVisible(visible, animate, std::move(completion));
}

void BasicSplitView::installDetailsPanelViewController(const std::shared_ptr<NSViewController>& viewController,
                                                       const std::shared_ptr<NSView>& container)
{
  auto delegate = basicSplitViewDelegate();
  if (auto installed = currentDetailsPanelViewController(); installed && delegate)
    delegate->removeChildPanel(installed);
  if (delegate)
    delegate->addChildPanel(viewController);
  NSRect frame = container->frame();
  if (frame.width() < minPanelWidth)
    container->setFrame({frame.origin, {minPanelWidth, frame.height()}});
  auto view = viewController->view();
  view->setFrame(container->frame());
  container->addSubview(view);
  currentDetailsPanelViewController_ = viewController;
  addFullViewConstraints(view, container);
  // The margin taking a wide pane's place, or a panel the margin's.
  updatePanelSides();
}

void BasicSplitView::setDetailsPanelVisible(bool visible, bool animate, Completion completion)
{
  detailsPanelVisible = visible;
  auto gutter = gutterVC();
  const bool gutterInSlot = gutter && currentDetailsPanelViewController() == gutter;
  if ((visible && !gutterInSlot) || (gutterInSlot && gutterExpanded_))
    changePanelWidths(true, animate, std::move(completion), indexPanelWidth(), lastDetailsPanelVisibleSize_);
  else
    changePanelWidths(false, animate, std::move(completion), indexPanelWidth(), closedWidth_);
}

void BasicSplitView::storeGutterExpanded()
{
  if (auto state = bookState_.lock())
    state->setBool(gutterExpanded_, "gutterExpandedKey");
}

void BasicSplitView::showGutterInDetailsPanel()
{
  gutterExpanded_ = false;
  gutterVisible_ = true;
  storeGutterExpanded();
  auto gutter = gutterVC();
  if (gutter) {
    gutter->setExpanded(false, lastDetailsPanelVisibleSize_);
    gutter->finishExpandCollapse(false);
  }
  setDetailsPanelView(gutter ? gutter->view() : nullptr);
  const auto side = detailsSide();
  if (!side.movable || !side.box)
    return;
  setDetailsBoxLabel(marginTitle());
  detailsPanelVisible = false;
  if (gutter && currentDetailsPanelViewController() != gutter)
    installDetailsPanelViewController(gutter, side.movable);
}

void BasicSplitView::markIndexPanelClosed()
{
  indexPanelVisible = false;
  if (auto index = indexPanelViewController())
    index->panelShown(false);
}

void BasicSplitView::installGutterDisclosureButton()
{
  const auto box = detailsSide().box;
  const auto button = gutterDisclosureButton_;
  if (!button || !box)
    return;
  gutterDisclosureSubscriptions_.clear();
  button->setLargeDisclosure(true, fromHex("#FFFFFF"));
  button->rebuildImages();
  button->setImageScaling(NSImageScaling::scaleNone);
  button->setAccessibilityRole(NSAccessibilityDisclosureTriangleRole);
  button->setState(gutterExpanded_ ? NSControlStateValue::on : NSControlStateValue::off);
  button->setAngle(gutterExpanded_ ? DisclosureButton::expandedAngle : DisclosureButton::collapsedAngle);
  std::weak_ptr<BasicSplitView> weakSelf = std::static_pointer_cast<BasicSplitView>(shared_from_this());
  button->pressed()
      .sink([weakSelf] {
        if (auto self = weakSelf.lock())
          self->toggleGutterExpanded(nullptr);
      })
      .store(gutterDisclosureSubscriptions_);
  box->addSubview(button);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto trailing = button->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -24);
  auto top = button->topAnchor().constraintEqualTo(box->topAnchor(), 17);
  gutterDisclosureTrailingConstraint_ = trailing;
  NSLayoutConstraint::activate({trailing, top});
}

void BasicSplitView::updateGutterDisclosureAccessibility()
{
  if (!gutterDisclosureButton_)
    return;
  const char* format = gutterExpanded_ ? "%@, Expanded, click to collapse" : "%@, Collapsed, click to expand";
  gutterDisclosureButton_->setToolTip(String::format(NSLocalizedString(format), marginTitle()));
  gutterDisclosureButton_->setAccessibilityLabel(NSLocalizedString("Margin notes toggle"));
}

void BasicSplitView::focusGutterDisclosureButtonSoon()
{
  auto self = std::static_pointer_cast<BasicSplitView>(shared_from_this());
  MainScheduler::main().schedule(focusDelay, [self] {
    if (auto window = self->window())
      window->makeFirstResponder(self->gutterDisclosureButton_);
  });
}

void BasicSplitView::observePanelHover()
{
  std::weak_ptr<BasicSplitView> weakSelf = std::static_pointer_cast<BasicSplitView>(shared_from_this());
  auto follow = [&](const std::shared_ptr<BasicView>& outer, bool BasicSplitView::*flag) {
    if (!outer)
      return;
    outer->enteredTrackingArea()
        .sink([weakSelf, flag] {
          if (auto self = weakSelf.lock())
            self->setMouseOver(self.get()->*flag, true);
        })
        .store(subscriptions_);
    outer->leftTrackingArea()
        .sink([weakSelf, flag] {
          if (auto self = weakSelf.lock())
            self->setMouseOver(self.get()->*flag, false);
        })
        .store(subscriptions_);
  };
  follow(panes_.leftPanelOuterView, &BasicSplitView::mouseOverLeft_);
  follow(panes_.rightPanelOuterView, &BasicSplitView::mouseOverRight_);
}

std::shared_ptr<NSAccessibilityElement> BasicSplitView::accessibilityPanelElements(bool second) const
{
  int seen = 0;
  for (const auto& child : accessibilityChildren())
    if (auto element = std::dynamic_pointer_cast<NSAccessibilityElement>(child)) {
      if (seen == (second ? 1 : 0))
        return element;
      ++seen;
    }
  return nullptr;
}

void BasicSplitView::setSplitterRole(bool second, bool enabled)
{
  if (auto element = accessibilityPanelElements(second))
    element->setAccessibilityRole(enabled ? NSAccessibilitySplitterRole : NSAccessibilityRole{});
}

// Entry points

void BasicSplitView::showInDetailsPanel(const std::shared_ptr<NSViewController>& viewController,
                                        const std::string& title, bool animate)
{
  const unsigned request = ++detailsRequests_;
  if (auto element = accessibilityPanelElements(!isRtoL_))
    element->setAccessibilityTitle(viewController ? title : marginTitle());
  std::weak_ptr<BasicSplitView> weakSelf = std::static_pointer_cast<BasicSplitView>(shared_from_this());
  auto endResize = [weakSelf] {
    if (auto self = weakSelf.lock())
      if (auto delegate = self->basicSplitViewDelegate())
        delegate->endAnimatedResizeSoon();
  };
  auto delegate = basicSplitViewDelegate();
  if (viewController) {
    if (delegate)
      delegate->beginAnimatedResize();
    showDetailsPanel(viewController, title, animate, endResize);
    return;
  }
  auto gutter = gutterVC();
  if (gutter && gutterExpanded_) {
    showInDetailsPanel(gutter, marginTitle(), animate);
    return;
  }
  if (delegate)
    delegate->beginAnimatedResize();
  if (gutter)
    gutter->marginVisibilityChanged(false);
  std::weak_ptr<NSViewController> closing = currentDetailsPanelViewController();
  if (const auto closed = closing.lock(); closed && closed != gutter)
    moveFocusToBookFrom(closed->view());
  setDetailsPanelVisible(false, animate, [weakSelf, closing, request, animate, endResize] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    // A later request has shown something in the slot since: it stays.
    if (request != self->detailsRequests_) {
      endResize();
      return;
    }
    auto delegate = self->basicSplitViewDelegate();
    if (auto closed = closing.lock(); closed && closed == self->currentDetailsPanelViewController() && delegate)
      delegate->removeChildPanel(closed);
    self->currentDetailsPanelViewController_.reset();
    (self->isRtoL_ ? self->leftPanelView_ : self->rightPanelView_).reset();
    if (auto gutter = self->gutterVC())
      self->showDetailsPanel(gutter, marginTitle(), animate, endResize);
    else
      endResize();
  });
}

void BasicSplitView::showGutter(bool focus)
{
  auto gutter = gutterVC();
  if (gutterVisible_ && gutterExpanded_) {
    if (focus)
      focusGutterDisclosureButtonSoon();
    return;
  }
  if (gutterVisible_) {
    toggleGutterExpanded(nullptr);
    if (focus)
      focusGutterDisclosureButtonSoon();
    return;
  }
  if (!gutter)
    return;
  gutterExpanded_ = true;
  storeGutterExpanded();
  gutter->setExpanded(true, lastDetailsPanelVisibleSize_);
  showInDetailsPanel(gutter, marginTitle(), true);
  gutter->finishExpandCollapse(gutterExpanded_);
  if (focus)
    focusGutterDisclosureButtonSoon();
}

void BasicSplitView::toggleGutterExpanded(const std::shared_ptr<NSObject>& sender)
{
  if (!gutterVisible_)
    return;
  gutterExpanded_ = !gutterExpanded_;
  storeGutterExpanded();
  if (auto delegate = basicSplitViewDelegate())
    delegate->beginAnimatedResize();
  if (auto gutter = gutterVC())
    gutter->setExpanded(gutterExpanded_, lastDetailsPanelVisibleSize_);
  std::weak_ptr<BasicSplitView> weakSelf = std::static_pointer_cast<BasicSplitView>(shared_from_this());
  setDetailsPanelVisible(gutterExpanded_, true, [weakSelf, sender] {
    auto self = weakSelf.lock();
    if (!self)
      return;
    auto gutter = self->gutterVC();
    if (gutter)
      gutter->finishExpandCollapse(self->gutterExpanded_);
    if (auto delegate = self->basicSplitViewDelegate())
      delegate->endAnimatedResizeSoon();
    if (self->gutterExpanded_)
      return;
    if (sender) {
      if (gutter)
        gutter->moveKeyFocus(sender);
    } else {
      self->focusGutterDisclosureButtonSoon();
    }
  });
}

void BasicSplitView::presentInCenterPanel(const std::shared_ptr<NSViewController>& viewController)
{
  auto presented = currentPresentedViewController();
  if (viewController == presented)
    return;
  auto delegate = basicSplitViewDelegate();
  if (delegate)
    delegate->addChildPanel(viewController);
  const auto center = panes_.centerPanel;
  if (!center)
    return;
  auto view = viewController->view();
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  if (presented && delegate)
    delegate->removeChildPanel(presented);
  view->setFrame(center->frame());
  center->addSubview(view);
  currentPresentedViewController_ = viewController;
  addFullViewConstraints(view, center);
}

void BasicSplitView::updateGutterDisclosureButton(const std::shared_ptr<GutterViewController>& gutter,
                                                  const std::shared_ptr<DisclosureButton>& button,
                                                  const std::shared_ptr<NSLayoutConstraint>& trailingConstraint)
{
  gutterVC_ = gutter;
  gutterDisclosureButton_ = button;
  gutterDisclosureTrailingConstraint_ = trailingConstraint;
  installGutterDisclosureButton();
  if (!currentDetailsPanelViewController() && gutter) {
    gutterVisible_ = false;
    showInDetailsPanel(gutter, marginTitle(), false);
  }
}

void BasicSplitView::setIndexPanel(const std::shared_ptr<ShowPanelViewController>& viewController,
                                   const std::string& title, bool open)
{
  indexPanelTitle_ = title;
  const auto& p = panes_;
  if (!p.rightMovableTrailingConstraint || !p.rightMovableWidthConstraint || !p.leftMovableLeadingConstraint ||
      !p.leftMovableWidthConstraint)
    return;
  const auto movable = isRtoL_ ? p.rightMovableView : p.leftMovableView;
  const auto box = isRtoL_ ? p.rightPanelBox : p.leftPanelBox;
  const auto edge = isRtoL_ ? p.rightMovableTrailingConstraint : p.leftMovableLeadingConstraint;
  const auto width = isRtoL_ ? p.rightMovableWidthConstraint : p.leftMovableWidthConstraint;
  const auto view = viewController->view();
  (isRtoL_ ? rightPanelView_ : leftPanelView_) = view;
  edge->setConstant(0);
  width->setConstant(open ? lastIndexPanelVisibleSize_ : closedWidth_);
  if (auto element = accessibilityPanelElements(isRtoL_))
    element->setAccessibilityTitle(title);
  if (!movable || !box)
    return;
  box->setAccessibilityLabel(String::format(NSLocalizedString("%@ Panel"), title));
  indexPanelViewController_ = viewController;
  if (auto delegate = basicSplitViewDelegate())
    delegate->addChildPanel(viewController);
  view->setFrame(movable->frame());
  movable->addSubview(view);
  addFullViewConstraints(view, movable);
  const bool noRoom =
      detailsPanelWidth() > closedWidth_ && minPanelWidth > frame().width() - 2 * minPanelWidth;
  toggleIndexPanel(open && !noRoom, false);
}

void BasicSplitView::toggleIndexPanel(bool open, bool animate)
{
  auto index = indexPanelViewController();
  if (open && index) {
    indexPanelVisible = true;
    changePanelWidths(false, animate, {}, lastIndexPanelVisibleSize_, detailsPanelWidth());
    // Without room even after the details panel gave way nothing was applied.
    if (!lastChangeFitted_ || indexPanelWidth() <= closedWidth_)
      indexPanelVisible = false;
  } else {
    indexPanelVisible = false;
    changePanelWidths(true, animate, {}, closedWidth_, detailsPanelWidth());
  }
  const bool visible = indexPanelVisible.value().value_or(false);
  if (index && !visible)
    moveFocusToBookFrom(index->view());
  if (index)
    index->panelShown(visible);
  // Told what resulted: a panel that could not open is heard as closed.
  announce(visible ? String::format(NSLocalizedString("Opening the %@ Panel"), indexPanelTitle_)
                   : NSLocalizedString("Closed Panel"));
}

void BasicSplitView::setAccessibilityRolesHidden(bool hidden)
{
  setAccessibilityRole(hidden ? NSAccessibilityRole{} : NSAccessibilitySplitGroupRole);
  if (gutterDisclosureButton_)
    gutterDisclosureButton_->setAccessibilityRole(hidden ? NSAccessibilityRole{}
                                                         : NSAccessibilityDisclosureTriangleRole);
}

void BasicSplitView::removePanelViewControllers()
{
  auto delegate = basicSplitViewDelegate();
  if (!delegate)
    return;
  const std::shared_ptr<NSViewController> controllers[] = {indexPanelViewController(),
                                                           currentDetailsPanelViewController(),
                                                           currentPresentedViewController()};
  for (const auto& controller : controllers)
    if (controller)
      delegate->removeChildPanel(controller);
}

std::shared_ptr<BasicView> BasicSplitView::detailsPanelOuterView() const { return detailsSide().outer; }

std::shared_ptr<ShowPanelViewController> BasicSplitView::indexPanelViewController() const
{
  return indexPanelViewController_.lock();
}

std::shared_ptr<NSViewController> BasicSplitView::currentDetailsPanelViewController() const
{
  return currentDetailsPanelViewController_.lock();
}

std::shared_ptr<NSViewController> BasicSplitView::currentPresentedViewController() const
{
  return currentPresentedViewController_.lock();
}

std::shared_ptr<GutterViewController> BasicSplitView::gutterVC() const { return gutterVC_.lock(); }
