#include "platform/appkit/controls/NSSplitView.h"

#include "platform/appkit/accessibility/NSAccessibilityElement.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSGraphics.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/layers/detail/PropertyAnimation.h"
#include "platform/appkit/views/NSCursor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>

// The delegate's defaults: the split view's own answers.

CGFloat NSSplitViewDelegate::splitViewConstrainMinCoordinate(NSSplitView&, CGFloat proposedMinimumPosition, long)
{
  return proposedMinimumPosition;
}

CGFloat NSSplitViewDelegate::splitViewConstrainMaxCoordinate(NSSplitView&, CGFloat proposedMaximumPosition, long)
{
  return proposedMaximumPosition;
}

void NSSplitViewDelegate::splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize)
{
  splitView.adjustSubviews();
}

NSRect NSSplitViewDelegate::splitViewEffectiveRect(NSSplitView&, NSRect proposedEffectiveRect, NSRect, long)
{
  return proposedEffectiveRect;
}

bool NSSplitViewDelegate::splitViewCanCollapseSubview(NSSplitView&, NSView&) { return false; }

void NSSplitViewDelegate::splitViewWillResizeSubviews(const Notification&) {}

void NSSplitViewDelegate::splitViewDidResizeSubviews(const Notification&) {}

// A divider as an accessibility element: its frame follows the divider.
class NSSplitView::DividerElement : public NSAccessibilityElement {
public:
  DividerElement(NSSplitView& splitView, long index) : splitView_(&splitView), index_(index)
  {
    setAccessibilityRole(NSAccessibilitySplitterRole);
  }

  void detach() { splitView_ = nullptr; }

  NSRect accessibilityFrame() const override
  {
    if (!splitView_ || index_ >= splitView_->numberOfDividers())
      return NSAccessibilityElement::accessibilityFrame();
    return screenRect(splitView_, splitView_->drawnRect(index_));
  }

  std::any accessibilityValue() const override
  {
    const std::any own = NSAccessibilityElement::accessibilityValue();
    if (own.has_value() || !splitView_ || index_ >= splitView_->numberOfDividers())
      return own;
    return splitView_->position(index_);
  }

private:
  NSSplitView* splitView_;
  long index_;
};

NSSplitView::NSSplitView(NSRect frame) : NSView(frame) { setDefaultAccessibilityElement(true); }

NSSplitView::NSSplitView(const NSCoder&) : NSSplitView(NSZeroRect) {}

NSSplitView::~NSSplitView()
{
  for (auto& element : dividerElements_)
    element->detach();
}

void NSSplitView::setVertical(bool vertical)
{
  if (vertical == vertical_)
    return;
  vertical_ = vertical;
  adjustSubviews();
}

void NSSplitView::setDividerStyle(NSSplitViewDividerStyle style)
{
  dividerStyle_ = style;
  setNeedsDisplay(true);
}

CGFloat NSSplitView::dividerThickness() const { return dividerStyle_ == NSSplitViewDividerStyle::thin ? 1 : 9; }

std::shared_ptr<NSColor> NSSplitView::dividerColor() const { return ControlLook::separator(); }

void NSSplitView::drawDivider(NSRect in)
{
  dividerColor()->setFill();
  NSRectFill(in);
  if (dividerStyle_ != NSSplitViewDividerStyle::paneSplitter || in.isEmpty())
    return;
  // The grip of a pane splitter: a small dot in the middle.
  const CGFloat side = std::min({4.0, in.width(), in.height()});
  ControlLook::secondaryText()->setFill();
  NSBezierPath::bezierPathWithOvalInRect({in.midX() - side / 2, in.midY() - side / 2, side, side}).fill();
}

// Geometry

long NSSplitView::numberOfDividers() const { return std::max(0L, long(subviews().size()) - 1); }

CGFloat NSSplitView::position(long divider) const
{
  const NSRect pane = subviews()[std::size_t(divider)]->frame();
  return start(pane) + extent(pane);
}

NSRect NSSplitView::paneRect(CGFloat at, CGFloat length) const
{
  const NSRect b = bounds();
  return vertical_ ? NSRect{at, b.minY(), length, b.height()} : NSRect{b.minX(), at, b.width(), length};
}

NSRect NSSplitView::drawnRect(long divider) const { return paneRect(position(divider), dividerThickness()); }

NSRect NSSplitView::effectiveRect(long divider)
{
  const NSRect drawn = drawnRect(divider);
  // Thin dividers are easier to grab a little either side of the line.
  const CGFloat slop = dividerThickness() < 5 ? 2 : 0;
  const NSRect proposed = vertical_ ? NSRect{drawn.minX() - slop, drawn.minY(), drawn.width() + 2 * slop, drawn.height()}
                                    : NSRect{drawn.minX(), drawn.minY() - slop, drawn.width(), drawn.height() + 2 * slop};
  auto d = delegate();
  return d ? d->splitViewEffectiveRect(*this, proposed, drawn, divider) : proposed;
}

long NSSplitView::dividerAt(NSPoint point)
{
  for (long i = 0; i < numberOfDividers(); ++i) {
    const NSRect rect = effectiveRect(i);
    if (!rect.isEmpty() && rect.contains(point))
      return i;
  }
  return -1;
}

CGFloat NSSplitView::minPossiblePositionOfDivider(long at) const
{
  if (at < 0 || at >= numberOfDividers())
    return 0;
  return start(subviews()[std::size_t(at)]->frame());
}

CGFloat NSSplitView::maxPossiblePositionOfDivider(long at) const
{
  if (at < 0 || at >= numberOfDividers())
    return 0;
  const NSRect next = subviews()[std::size_t(at) + 1]->frame();
  return start(next) + extent(next) - dividerThickness();
}

bool NSSplitView::isSubviewCollapsed(const NSView& subview) const
{
  const auto& panes = subviews();
  const bool isPane = std::any_of(panes.begin(), panes.end(), [&](const auto& p) { return p.get() == &subview; });
  return isPane && (subview.isHidden() || extent(subview.frame()) <= 0);
}

// Moving the panes

void NSSplitView::notify(const std::string& name)
{
  // A change the delegate makes from inside these calls (12.115 lays the pane contents
  // out and moves dividers there) is applied without announcing it again, so that the
  // delegate is never re-entered without end.
  if (notifying_)
    return;
  notifying_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{notifying_};
  auto self = shared_from_this();
  Notification note;
  note.name = name;
  note.object = self;
  note.objectIdentity = dynamic_cast<const void*>(this);
  if (auto d = delegate()) {
    if (name == NSSplitViewWillResizeSubviewsNotification)
      d->splitViewWillResizeSubviews(note);
    else
      d->splitViewDidResizeSubviews(note);
  }
  NotificationCenter::defaultCenter().post(name, NotificationObject(note.object, note.objectIdentity));
}

void NSSplitView::dividersMoved()
{
  setNeedsDisplay(true);
  discardCursorRects();
  resetCursorRects();
}

void NSSplitView::setPosition(CGFloat position, long ofDividerAt)
{
  assertMainThread("NSSplitView::setPosition");
  if (ofDividerAt < 0 || ofDividerAt >= numberOfDividers())
    return;
  notify(NSSplitViewWillResizeSubviewsNotification);
  // The delegate may have rearranged the panes meanwhile: read them afresh.
  if (ofDividerAt < numberOfDividers()) {
    const auto before = subviews()[std::size_t(ofDividerAt)];
    const auto after = subviews()[std::size_t(ofDividerAt) + 1];
    const CGFloat first = start(before->frame());
    const CGFloat end = start(after->frame()) + extent(after->frame());
    const CGFloat t = dividerThickness();
    const CGFloat at = std::clamp(position, first, std::max(first, end - t));
    before->setFrame(paneRect(first, at - first));
    after->setFrame(paneRect(at + t, std::max(0.0, end - at - t)));
    dividersMoved();
  }
  notify(NSSplitViewDidResizeSubviewsNotification);
}

void NSSplitView::adjustSubviews()
{
  assertMainThread("NSSplitView::adjustSubviews");
  if (subviews().empty())
    return;
  notify(NSSplitViewWillResizeSubviewsNotification);
  const auto panes = subviews();
  const CGFloat t = dividerThickness();
  const CGFloat available = std::max(0.0, extent(bounds()) - t * CGFloat(panes.size() - 1));
  // The open panes share the room by their present extents; when none has one yet
  // (panes just added), every shown pane gets an equal share.
  auto isOpen = [&](const NSView& pane) { return !isSubviewCollapsed(pane); };
  const bool anyExtent = std::any_of(panes.begin(), panes.end(), [&](const auto& p) { return isOpen(*p); });
  auto takesRoom = [&](const NSView& pane) { return anyExtent ? isOpen(pane) : !pane.isHidden(); };
  CGFloat total = 0;
  std::size_t open = 0;
  for (const auto& pane : panes)
    if (takesRoom(*pane)) {
      total += extent(pane->frame());
      ++open;
    }
  CGFloat at = start(bounds());
  CGFloat left = available;
  std::size_t placed = 0;
  for (const auto& pane : panes) {
    CGFloat length = 0;
    if (takesRoom(*pane)) {
      ++placed;
      // Whole points; the last open pane takes what rounding left over.
      length = placed == open ? left
                              : std::floor(total > 0 ? extent(pane->frame()) * available / total
                                                     : available / CGFloat(open));
      length = std::clamp(length, 0.0, left);
      left -= length;
    }
    pane->setFrame(paneRect(at, length));
    at += length + t;
  }
  dividersMoved();
  notify(NSSplitViewDidResizeSubviewsNotification);
}

void NSSplitView::resizeSubviews(NSSize withOldSize)
{
  if (auto d = delegate())
    d->splitViewResizeSubviewsWithOldSize(*this, withOldSize);
  else
    adjustSubviews();
}

// Drawing and input

void NSSplitView::draw(NSRect)
{
  if (dividerThickness() <= 0)
    return;
  for (long i = 0; i < numberOfDividers(); ++i)
    drawDivider(drawnRect(i));
}

NSView* NSSplitView::hitTest(NSPoint point)
{
  if (isHidden() || !frame().contains(point))
    return nullptr;
  auto parent = superview();
  const NSPoint local = convertFrom(point, parent.get());
  if (dividerAt(local) >= 0)
    return this;
  return NSView::hitTest(point);
}

void NSSplitView::mouseDown(const NSEvent& event)
{
  const NSPoint local = convertFrom(event.locationInWindow(), nullptr);
  dragging_ = dividerAt(local);
  if (dragging_ < 0) {
    NSView::mouseDown(event);
    return;
  }
  grabOffset_ = along(local) - position(dragging_);
}

void NSSplitView::mouseDragged(const NSEvent& event)
{
  const long divider = dragging_;
  if (divider < 0 || divider >= numberOfDividers()) {
    dragging_ = -1;
    return;
  }
  const CGFloat proposed = along(convertFrom(event.locationInWindow(), nullptr)) - grabOffset_;
  const CGFloat possibleMin = minPossiblePositionOfDivider(divider);
  const CGFloat possibleMax = maxPossiblePositionOfDivider(divider);
  CGFloat minimum = possibleMin, maximum = possibleMax;
  auto d = delegate();
  if (d) {
    minimum = d->splitViewConstrainMinCoordinate(*this, possibleMin, divider);
    maximum = d->splitViewConstrainMaxCoordinate(*this, possibleMax, divider);
  }
  // The delegate may have moved things while answering.
  if (divider >= numberOfDividers())
    return;
  CGFloat at = std::max(minimum, std::min(proposed, maximum));
  const auto panes = subviews();
  if (d && proposed < minimum && proposed < (possibleMin + minimum) / 2 &&
      d->splitViewCanCollapseSubview(*this, *panes[std::size_t(divider)]))
    at = possibleMin;
  else if (d && proposed > maximum && proposed > (maximum + possibleMax) / 2 &&
           d->splitViewCanCollapseSubview(*this, *panes[std::size_t(divider) + 1]))
    at = possibleMax;
  setPosition(at, divider);
}

void NSSplitView::mouseUp(const NSEvent& event)
{
  if (dragging_ < 0)
    NSView::mouseUp(event);
  dragging_ = -1;
}

void NSSplitView::resetCursorRects()
{
  auto cursor = vertical_ ? NSCursor::resizeLeftRight() : NSCursor::resizeUpDown();
  for (long i = 0; i < numberOfDividers(); ++i)
    if (const NSRect rect = effectiveRect(i); !rect.isEmpty())
      addCursorRect(rect, cursor);
}

// Accessibility

NSAccessibilityRole NSSplitView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilitySplitGroupRole;
}

std::shared_ptr<NSSplitView::DividerElement> NSSplitView::dividerElement(long divider) const
{
  auto* self = const_cast<NSSplitView*>(this);
  while (long(dividerElements_.size()) <= divider) {
    auto element = std::make_shared<DividerElement>(*self, long(dividerElements_.size()));
    element->setAccessibilityParent(self->shared_from_this());
    dividerElements_.push_back(std::move(element));
  }
  return dividerElements_[std::size_t(divider)];
}

std::vector<std::shared_ptr<NSObject>> NSSplitView::accessibilityChildren() const
{
  std::vector<std::shared_ptr<NSObject>> children;
  const auto& panes = subviews();
  for (std::size_t i = 0; i < panes.size(); ++i) {
    const auto& pane = panes[i];
    if (!pane->isHidden()) {
      if (pane->isAccessibilityElement())
        children.push_back(pane);
      else
        for (auto& lifted : pane->accessibilityChildren())
          children.push_back(std::move(lifted));
    }
    if (long(i) < numberOfDividers())
      children.push_back(dividerElement(long(i)));
  }
  return children;
}

NSSplitViewAnimator NSSplitView::animator()
{
  return NSSplitViewAnimator(std::static_pointer_cast<NSSplitView>(shared_from_this()));
}

NSSplitViewAnimator::NSSplitViewAnimator(std::shared_ptr<NSSplitView> splitView)
    : NSViewAnimator(splitView), splitView_(std::move(splitView))
{
}

void NSSplitViewAnimator::setPosition(CGFloat position, long ofDividerAt)
{
  auto& splitView = *splitView_;
  const std::string key = "dividerPosition" + std::to_string(ofDividerAt);
  if (ofDividerAt < 0 || ofDividerAt >= splitView.numberOfDividers() || !detail::insideAnimationGroup()) {
    detail::PropertyAnimation::cancel(&splitView, key);
    splitView.setPosition(position, ofDividerAt);
    return;
  }
  std::weak_ptr<NSSplitView> weakSplitView = splitView_;
  detail::PropertyAnimation::start(&splitView, key, {splitView.position(ofDividerAt)}, {position},
                                   [weakSplitView, ofDividerAt](const std::vector<double>& v) {
                                     if (auto s = weakSplitView.lock())
                                       s->setPosition(v[0], ofDividerAt);
                                   });
}
