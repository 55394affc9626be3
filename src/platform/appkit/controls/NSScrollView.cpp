#include "platform/appkit/controls/NSScrollView.h"

#include "platform/appkit/controls/NSClipView.h"
#include "platform/appkit/controls/detail/ControlLook.h"
#include "platform/appkit/graphics/NSBezierPath.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace {

// Wheel and key steps closer together than this are one live scroll.
constexpr double liveScrollQuiet = 0.3;
// How long flashed overlay scrollers stay.
constexpr double overlayShowTime = 1.0;
// Magnification per line of a Ctrl-wheel step, and per point of a precise one.
constexpr CGFloat magnificationPerLine = 0.1;
constexpr CGFloat magnificationPerPoint = 0.01;

} // namespace

NSScrollView::NSScrollView(NSRect frame) : NSView(frame)
{
  setDefaultAccessibilityElement(true);
  contentView_ = make<NSClipView>();
  addSubview(contentView_);
  tile();
}

NSScrollView::NSScrollView(const NSCoder&) : NSScrollView(NSZeroRect) {}

NSScrollView::~NSScrollView()
{
  liveScrollEnd_.cancel();
  overlayHide_.cancel();
}

// Document and clip view

std::shared_ptr<NSView> NSScrollView::documentView() const
{
  return contentView_ ? contentView_->documentView() : nullptr;
}

void NSScrollView::setDocumentView(std::shared_ptr<NSView> view)
{
  assertMainThread("NSScrollView::setDocumentView");
  contentView_->setDocumentView(std::move(view));
  tile();
}

void NSScrollView::setContentView(std::shared_ptr<NSClipView> contentView)
{
  assertMainThread("NSScrollView::setContentView");
  if (!contentView || contentView == contentView_)
    return;
  auto old = contentView_;
  auto document = old->documentView();
  old->setDocumentView(nullptr);
  old->removeFromSuperview();
  contentView_ = contentView;
  contentView_->setMagnification(magnification_);
  addSubview(contentView_, NSWindowOrderingMode::below, nullptr);
  contentView_->setDocumentView(document);
  tile();
}

NSRect NSScrollView::documentVisibleRect() const { return contentView_->documentVisibleRect(); }

std::shared_ptr<NSColor> NSScrollView::backgroundColor() const { return contentView_->backgroundColor(); }

void NSScrollView::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  contentView_->setBackgroundColor(std::move(color));
}

bool NSScrollView::drawsBackground() const { return contentView_->drawsBackground(); }

void NSScrollView::setDrawsBackground(bool draws) { contentView_->setDrawsBackground(draws); }

// Scrollers

std::shared_ptr<NSScroller> NSScrollView::makeScroller(bool vertical)
{
  // Long along its axis, so that it knows its orientation before the first tile.
  const NSRect frame = vertical ? NSRect(0, 0, 15, 100) : NSRect(0, 0, 100, 15);
  return make<NSScroller>(frame);
}

void NSScrollView::installScroller(std::shared_ptr<NSScroller>& slot, std::shared_ptr<NSScroller> scroller)
{
  if (slot == scroller)
    return;
  if (slot)
    slot->removeFromSuperview();
  slot = std::move(scroller);
  if (slot)
    addSubview(slot);
  // The new scroller decides for both whether overlay scrollers can be shown.
  const NSScrollerStyle shown = usesOverlay() ? NSScrollerStyle::overlay : NSScrollerStyle::legacy;
  for (auto& each : {vertical_, horizontal_})
    if (each)
      each->setScrollerStyle(shown);
  tile();
}

std::shared_ptr<NSScroller> NSScrollView::verticalScroller() const { return vertical_; }

std::shared_ptr<NSScroller> NSScrollView::horizontalScroller() const { return horizontal_; }

void NSScrollView::setVerticalScroller(std::shared_ptr<NSScroller> scroller)
{
  installScroller(vertical_, std::move(scroller));
}

void NSScrollView::setHorizontalScroller(std::shared_ptr<NSScroller> scroller)
{
  installScroller(horizontal_, std::move(scroller));
}

void NSScrollView::setHasVerticalScroller(bool has)
{
  hasVertical_ = has;
  if (has && !vertical_)
    installScroller(vertical_, makeScroller(true));
  else
    tile();
}

void NSScrollView::setHasHorizontalScroller(bool has)
{
  hasHorizontal_ = has;
  if (has && !horizontal_)
    installScroller(horizontal_, makeScroller(false));
  else
    tile();
}

void NSScrollView::setAutohidesScrollers(bool autohides)
{
  autohides_ = autohides;
  tile();
}

void NSScrollView::setScrollerStyle(NSScrollerStyle style)
{
  style_ = style;
  const NSScrollerStyle shown = usesOverlay() ? NSScrollerStyle::overlay : NSScrollerStyle::legacy;
  for (auto& scroller : {vertical_, horizontal_})
    if (scroller)
      scroller->setScrollerStyle(shown);
  tile();
}

bool NSScrollView::usesOverlay() const
{
  if (style_ != NSScrollerStyle::overlay)
    return false;
  for (const auto& scroller : {vertical_, horizontal_})
    if (scroller && !scroller->isCompatibleWithOverlayScrollers())
      return false;
  return true;
}

void NSScrollView::setBorderType(NSBorderType type)
{
  borderType_ = type;
  tile();
  setNeedsDisplay(true);
}

CGFloat NSScrollView::borderWidth() const
{
  switch (borderType_) {
  case NSBorderType::noBorder:
    return 0;
  case NSBorderType::grooveBorder:
    return 2;
  default:
    return 1;
  }
}

void NSScrollView::setLineScroll(CGFloat scroll)
{
  verticalLineScroll_ = scroll;
  horizontalLineScroll_ = scroll;
}

void NSScrollView::tile()
{
  if (tiling_ || !contentView_)
    return;
  tiling_ = true;
  const CGFloat border = borderWidth();
  const NSRect all = bounds();
  const NSRect inner{all.minX() + border, all.minY() + border, std::max(0.0, all.width() - 2 * border),
                     std::max(0.0, all.height() - 2 * border)};
  const bool overlay = usesOverlay();
  const bool rightToLeft = userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  const CGFloat width = NSScroller::scrollerWidth(NSControlSize::regular, overlay ? NSScrollerStyle::overlay
                                                                                  : NSScrollerStyle::legacy);
  const auto document = documentView();
  const NSRect documentFrame = document ? document->frame() : NSZeroRect;
  // Whether the document overflows a clip view of that frame size.
  auto overflows = [&](NSSize clipSize, bool vertical) {
    if (!document)
      return false;
    return vertical ? documentFrame.height() > clipSize.height / magnification_
                    : documentFrame.width() > clipSize.width / magnification_;
  };
  auto wanted = [&](bool has, const std::shared_ptr<NSScroller>& scroller, bool overflow) {
    if (!has || !scroller)
      return false;
    if (overlay)
      return overlayShown_ && overflow;
    return !autohides_ || overflow;
  };
  bool showV = false;
  bool showH = false;
  // Legacy scrollers take room, which may make the other axis overflow: settle twice.
  for (int pass = 0; pass < 3; ++pass) {
    const NSSize content{inner.width() - (showV && !overlay ? width : 0), inner.height() - (showH && !overlay ? width : 0)};
    const bool nextV = wanted(hasVertical_, vertical_, overflows(content, true));
    const bool nextH = wanted(hasHorizontal_, horizontal_, overflows(content, false));
    if (nextV == showV && nextH == showH && pass > 0)
      break;
    showV = nextV;
    showH = nextH;
  }
  const CGFloat roomV = showV && !overlay ? width : 0;
  const CGFloat roomH = showH && !overlay ? width : 0;
  contentView_->setFrame({inner.minX() + (rightToLeft ? roomV : 0), inner.minY() + roomH, inner.width() - roomV,
                          inner.height() - roomH});
  if (vertical_) {
    const CGFloat below = showH ? width : 0;
    vertical_->setFrame({rightToLeft ? inner.minX() : inner.maxX() - width, inner.minY() + below, width,
                         std::max(0.0, inner.height() - below)});
    vertical_->setHidden(!showV);
  }
  if (horizontal_) {
    const CGFloat beside = showV ? width : 0;
    horizontal_->setFrame({inner.minX() + (rightToLeft ? beside : 0), inner.minY(),
                           std::max(0.0, inner.width() - beside), width});
    horizontal_->setHidden(!showH);
  }
  tiling_ = false;
  reflectScrolledClipView(*contentView_);
}

void NSScrollView::reflectScrolledClipView(NSClipView& clipView)
{
  if (&clipView != contentView_.get())
    return;
  const NSRect visible = clipView.bounds();
  const NSRect document = clipView.documentRect();
  const bool hasDocument = clipView.documentView() != nullptr;
  auto update = [&](NSScroller* scroller, CGFloat visibleLength, CGFloat documentLength, CGFloat fromStart) {
    if (!scroller)
      return;
    const CGFloat range = documentLength - visibleLength;
    const bool enabled = hasDocument && range > 0;
    scroller->setEnabled(enabled);
    scroller->setKnobProportion(enabled ? visibleLength / documentLength : 1);
    scroller->setDoubleValue(enabled ? std::clamp(fromStart / range, 0.0, 1.0) : 0);
    scroller->setNeedsDisplay(true);
  };
  const CGFloat fromTop = clipView.isFlipped() ? visible.minY() - document.minY() : document.maxY() - visible.maxY();
  update(vertical_.get(), visible.height(), document.height(), fromTop);
  update(horizontal_.get(), visible.width(), document.width(), visible.minX() - document.minX());
  // An autohiding scroller appears and goes with the overflow.
  const bool autohiding = autohides_ || usesOverlay();
  if (autohiding && !tiling_) {
    const bool mismatch = (vertical_ && hasVertical_ && vertical_->isHidden() == vertical_->isEnabled() &&
                           (!usesOverlay() || overlayShown_)) ||
                          (horizontal_ && hasHorizontal_ && horizontal_->isHidden() == horizontal_->isEnabled() &&
                           (!usesOverlay() || overlayShown_));
    if (mismatch)
      tile();
  }
}

void NSScrollView::flashScrollers()
{
  if (usesOverlay())
    showOverlayScrollers();
}

void NSScrollView::showOverlayScrollers()
{
  overlayHide_.cancel();
  if (!overlayShown_) {
    overlayShown_ = true;
    tile();
  }
  std::weak_ptr<NSObject> weakSelf = weak_from_this();
  overlayHide_ = MainScheduler::main().schedule(overlayShowTime, [weakSelf] {
    auto self = std::static_pointer_cast<NSScrollView>(weakSelf.lock());
    if (!self)
      return;
    self->overlayShown_ = false;
    self->tile();
  });
}

// Scrolling by the user

void NSScrollView::clipViewDidScroll()
{
  reflectScrolledClipView(*contentView_);
  if (isUserScrolling())
    noteUserScroll();
}

bool NSScrollView::isUserScrolling() const
{
  if (userScrolling_ > 0 || tracking_)
    return true;
  // A key on one of the scrollers (a subclass's scroller that takes keys).
  const NSEvent* event = NSEvent::currentEvent();
  if (!event || event->type() != NSEventType::keyDown)
    return false;
  auto window = this->window();
  auto first = window ? window->firstResponder() : nullptr;
  return first && (first == vertical_ || first == horizontal_);
}

void NSScrollView::noteUserScroll()
{
  auto self = shared_from_this(); // observers may drop the view
  auto& center = NotificationCenter::defaultCenter();
  const NotificationObject object(std::any(self), dynamic_cast<const void*>(this));
  if (!liveScroll_) {
    liveScroll_ = true;
    center.post(willStartLiveScrollNotification, object);
  }
  center.post(didLiveScrollNotification, object);
  if (usesOverlay())
    showOverlayScrollers();
  liveScrollEnd_.cancel();
  if (tracking_)
    return;
  std::weak_ptr<NSObject> weakSelf = self;
  liveScrollEnd_ = MainScheduler::main().schedule(liveScrollQuiet, [weakSelf] {
    if (auto view = std::static_pointer_cast<NSScrollView>(weakSelf.lock()))
      view->endLiveScroll();
  });
}

void NSScrollView::endLiveScroll()
{
  liveScrollEnd_.cancel();
  if (!liveScroll_)
    return;
  liveScroll_ = false;
  auto self = shared_from_this();
  NotificationCenter::defaultCenter().post(didEndLiveScrollNotification,
                                           NotificationObject(std::any(self), dynamic_cast<const void*>(this)));
}

void NSScrollView::scrollerTrackingBegan() { tracking_ = true; }

void NSScrollView::scrollerTracked(NSScroller& scroller, double value)
{
  const NSRect visible = contentView_->bounds();
  const NSRect document = contentView_->documentRect();
  NSPoint origin = visible.origin;
  if (&scroller == vertical_.get()) {
    const CGFloat range = std::max(0.0, document.height() - visible.height());
    origin.y = contentView_->isFlipped() ? document.minY() + value * range : document.minY() + (1 - value) * range;
  } else {
    const CGFloat range = std::max(0.0, document.width() - visible.width());
    origin.x = document.minX() + value * range;
  }
  ++userScrolling_;
  contentView_->scrollTo(origin);
  --userScrolling_;
}

void NSScrollView::scrollerPaged(NSScroller& scroller, bool towardsEnd)
{
  const NSRect visible = contentView_->bounds();
  NSPoint origin = visible.origin;
  if (&scroller == vertical_.get()) {
    const CGFloat page = std::max(0.0, visible.height() - verticalPageScroll_);
    // The end of a vertical scroller is the document's bottom.
    const bool increase = contentView_->isFlipped() == towardsEnd;
    origin.y += increase ? page : -page;
  } else {
    const CGFloat page = std::max(0.0, visible.width() - horizontalPageScroll_);
    origin.x += towardsEnd ? page : -page;
  }
  ++userScrolling_;
  contentView_->scrollTo(origin);
  --userScrolling_;
  endLiveScroll();
}

void NSScrollView::scrollerTrackingEnded()
{
  tracking_ = false;
  endLiveScroll();
}

void NSScrollView::scrollWheel(const NSEvent& event)
{
  if (allowsMagnification_ && event.modifierFlags().contains(NSEventModifierFlags::command)) {
    const CGFloat amount = event.scrollingDeltaY() *
                           (event.hasPreciseScrollingDeltas() ? magnificationPerPoint : magnificationPerLine);
    if (amount != 0) {
      magnifyBy(amount, event.locationInWindow());
      auto self = shared_from_this();
      NotificationCenter::defaultCenter().post(didEndLiveMagnifyNotification,
                                               NotificationObject(std::any(self), dynamic_cast<const void*>(this)));
    }
    return;
  }
  CGFloat dx = event.scrollingDeltaX();
  CGFloat dy = event.scrollingDeltaY();
  if (!event.hasPreciseScrollingDeltas()) {
    dx *= horizontalLineScroll_;
    dy *= verticalLineScroll_;
  }
  // Deltas are on screen; the clip view's units are the document's.
  dx /= magnification_;
  dy /= magnification_;
  const NSRect visible = contentView_->bounds();
  // Positive deltas move towards the top and the left of the document.
  const NSPoint proposed{visible.minX() - dx, contentView_->isFlipped() ? visible.minY() - dy : visible.minY() + dy};
  const NSPoint reached = contentView_->constrainBoundsRect({proposed, visible.size}).origin;
  if (!documentView() || reached == visible.origin) {
    NSView::scrollWheel(event);
    return;
  }
  ++userScrolling_;
  contentView_->scrollTo(proposed);
  --userScrolling_;
}

bool NSScrollView::wantsForwardedScrollEvents(NSEventGestureAxis) const { return false; }

// Magnification

void NSScrollView::setMinMagnification(CGFloat value)
{
  minMagnification_ = std::max(value, 0.01);
  maxMagnification_ = std::max(maxMagnification_, minMagnification_);
  setMagnification(magnification_);
}

void NSScrollView::setMaxMagnification(CGFloat value)
{
  maxMagnification_ = std::max(value, 0.01);
  minMagnification_ = std::min(minMagnification_, maxMagnification_);
  setMagnification(magnification_);
}

void NSScrollView::setMagnification(CGFloat magnification)
{
  const NSRect visible = contentView_->bounds();
  const NSPoint middle{visible.midX(), visible.midY()};
  auto document = documentView();
  setMagnification(magnification, document ? document->convertFrom(middle, contentView_.get()) : middle);
}

void NSScrollView::setMagnification(CGFloat magnification, NSPoint centeredAt)
{
  assertMainThread("NSScrollView::setMagnification");
  magnification = std::clamp(magnification, minMagnification_, maxMagnification_);
  auto document = documentView();
  const NSPoint point = document ? contentView_->convertFrom(centeredAt, document.get()) : centeredAt;
  const NSPoint origin = contentView_->bounds().origin;
  const CGFloat ratio = magnification_ / magnification;
  magnification_ = magnification;
  contentView_->setMagnification(magnification);
  // The point stays where it was on screen.
  contentView_->scrollTo({point.x - (point.x - origin.x) * ratio, point.y - (point.y - origin.y) * ratio});
  tile();
}

void NSScrollView::magnifyBy(CGFloat amount, NSPoint windowPoint)
{
  auto document = documentView();
  const NSPoint at = document ? document->convertFrom(windowPoint, nullptr) : contentView_->convertFrom(windowPoint, nullptr);
  setMagnification(magnification_ * (1 + amount), at);
}

void NSScrollView::magnify(const NSEvent& event)
{
  if (!allowsMagnification_) {
    NSView::magnify(event);
    return;
  }
  switch (event.phase()) {
  case NSEventPhase::began:
    liveMagnify_ = true;
    break;
  case NSEventPhase::ended:
  case NSEventPhase::cancelled:
    if (liveMagnify_) {
      liveMagnify_ = false;
      auto self = shared_from_this();
      NotificationCenter::defaultCenter().post(didEndLiveMagnifyNotification,
                                               NotificationObject(std::any(self), dynamic_cast<const void*>(this)));
    }
    break;
  default:
    liveMagnify_ = true;
    magnifyBy(event.magnification(), event.locationInWindow());
    break;
  }
}

// View

void NSScrollView::setFrame(NSRect frame)
{
  const NSSize oldSize = this->frame().size;
  NSView::setFrame(frame);
  if (frame.size != oldSize)
    tile();
}

void NSScrollView::draw(NSRect)
{
  const CGFloat border = borderWidth();
  if (border <= 0)
    return;
  ControlLook::controlBorder()->setFill();
  NSBezierPath frame = NSBezierPath::bezierPathWithRect(bounds());
  frame.appendRect(bounds().insetBy(border, border));
  frame.setWindingRule(NSWindingRule::evenOdd);
  frame.fill();
}

NSAccessibilityRole NSScrollView::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilityScrollAreaRole;
}
