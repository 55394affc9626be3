#pragma once

#include "platform/appkit/controls/NSScroller.h"
#include "platform/appkit/views/NSView.h"
#include "platform/foundation/Cancellable.h"

#include <memory>

class NSClipView;
class NSColor;

enum class NSBorderType : unsigned long { noBorder = 0, lineBorder = 1, bezelBorder = 2, grooveBorder = 3 };

// A clip view showing part of a document view, with a vertical and a horizontal
// scroller, each replaceable, laid out by tile() whenever the size, the scrollers or
// the document change. Scrollers are shown while they are asked for, unless
// autohidesScrollers hides one while it is disabled; overlay scrollers take no room
// and show only while scrolling and when flashed.
//
// Scrolling by the user (the wheel, the scrollers, keys on a scroller) is live
// scrolling: willStartLiveScrollNotification before the first move, then
// didLiveScrollNotification after every move, and didEndLiveScrollNotification when
// the knob is let go or 0.3 s after the last wheel or key step. Scrolling by code posts
// none of these, only the clip view's bounds notification.
//
// The wheel scrolls along the axes the document overflows; an event that moves
// nothing (no overflow, or at the edge) goes on to the next responder, so that an
// enclosing scroll view gets it.
class NSScrollView : public NSView {
public:
  static constexpr const char* willStartLiveScrollNotification = "NSScrollViewWillStartLiveScrollNotification";
  static constexpr const char* didLiveScrollNotification = "NSScrollViewDidLiveScrollNotification";
  static constexpr const char* didEndLiveScrollNotification = "NSScrollViewDidEndLiveScrollNotification";
  static constexpr const char* didEndLiveMagnifyNotification = "NSScrollViewDidEndLiveMagnifyNotification";

  explicit NSScrollView(NSRect frame = {});
  explicit NSScrollView(const NSCoder& coder);
  ~NSScrollView() override;

  std::shared_ptr<NSView> documentView() const;
  void setDocumentView(std::shared_ptr<NSView> view);
  std::shared_ptr<NSClipView> contentView() const { return contentView_; }
  // Replaces the clip view; the document view moves over to the new one.
  void setContentView(std::shared_ptr<NSClipView> contentView);

  bool hasVerticalScroller() const { return hasVertical_; }
  void setHasVerticalScroller(bool has);
  bool hasHorizontalScroller() const { return hasHorizontal_; }
  void setHasHorizontalScroller(bool has);
  // Made when first asked for or shown; replaceable by a subclass's scroller.
  std::shared_ptr<NSScroller> verticalScroller() const;
  void setVerticalScroller(std::shared_ptr<NSScroller> scroller);
  std::shared_ptr<NSScroller> horizontalScroller() const;
  void setHorizontalScroller(std::shared_ptr<NSScroller> scroller);
  bool autohidesScrollers() const { return autohides_; }
  void setAutohidesScrollers(bool autohides);
  NSScrollerStyle scrollerStyle() const { return style_; }
  void setScrollerStyle(NSScrollerStyle style);
  NSBorderType borderType() const { return borderType_; }
  void setBorderType(NSBorderType type);
  // The clip view's.
  std::shared_ptr<NSColor> backgroundColor() const;
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  bool drawsBackground() const;
  void setDrawsBackground(bool draws);
  // Places the clip view and the scrollers.
  void tile();

  // Wheel steps that count lines, and the scroller keys, move by a line; a page keeps
  // the page scroll of the old page in view.
  CGFloat lineScroll() const { return verticalLineScroll_; }
  void setLineScroll(CGFloat scroll);
  CGFloat verticalLineScroll() const { return verticalLineScroll_; }
  void setVerticalLineScroll(CGFloat scroll) { verticalLineScroll_ = scroll; }
  CGFloat horizontalLineScroll() const { return horizontalLineScroll_; }
  void setHorizontalLineScroll(CGFloat scroll) { horizontalLineScroll_ = scroll; }
  CGFloat verticalPageScroll() const { return verticalPageScroll_; }
  void setVerticalPageScroll(CGFloat scroll) { verticalPageScroll_ = scroll; }
  CGFloat horizontalPageScroll() const { return horizontalPageScroll_; }
  void setHorizontalPageScroll(CGFloat scroll) { horizontalPageScroll_ = scroll; }
  NSRect documentVisibleRect() const;
  // Brings the scrollers to the clip view's position and the document's size.
  void reflectScrolledClipView(NSClipView& clipView);
  // Shows overlay scrollers for a moment (legacy scrollers are always shown).
  void flashScrollers();

  void scrollWheel(const NSEvent& event) override;
  // Whether unused scroll gestures of views inside should reach this view. Every wheel
  // event a view inside leaves already goes up the responder chain here, so the
  // answer changes nothing in this kit; subclasses override it as on the platform.
  virtual bool wantsForwardedScrollEvents(NSEventGestureAxis axis) const;

  // Magnification of a document that draws itself: the clip view's bounds shrink by
  // it and the document is painted scaled. Pinches and Ctrl-wheel change it while
  // allowsMagnification; didEndLiveMagnifyNotification follows each pinch.
  bool allowsMagnification() const { return allowsMagnification_; }
  void setAllowsMagnification(bool allows) { allowsMagnification_ = allows; }
  CGFloat magnification() const { return magnification_; }
  // Clamped to the bounds; keeps the middle of the visible area in place.
  void setMagnification(CGFloat magnification);
  // Keeps `point` (in the document's coordinates) where it is on screen.
  void setMagnification(CGFloat magnification, NSPoint centeredAt);
  CGFloat minMagnification() const { return minMagnification_; }
  void setMinMagnification(CGFloat value);
  CGFloat maxMagnification() const { return maxMagnification_; }
  void setMaxMagnification(CGFloat value);
  void magnify(const NSEvent& event) override;

  bool isScrollView() const override { return true; }
  void setFrame(NSRect frame) override;
  void draw(NSRect dirtyRect) override;
  NSAccessibilityRole accessibilityRole() const override;

private:
  friend class NSClipView;
  friend class NSScroller;

  std::shared_ptr<NSScroller> makeScroller(bool vertical);
  void installScroller(std::shared_ptr<NSScroller>& slot, std::shared_ptr<NSScroller> scroller);
  CGFloat borderWidth() const;
  bool usesOverlay() const;
  // The clip view moved: scrollers follow; a move the user made is live scrolling.
  void clipViewDidScroll();
  bool isUserScrolling() const;
  void noteUserScroll();
  void endLiveScroll();
  // From a scroller: the knob was dragged to `value`, or the slot pressed to page.
  void scrollerTrackingBegan();
  void scrollerTracked(NSScroller& scroller, double value);
  void scrollerPaged(NSScroller& scroller, bool towardsEnd);
  void scrollerTrackingEnded();
  void showOverlayScrollers();
  void magnifyBy(CGFloat amount, NSPoint windowPoint);

  std::shared_ptr<NSClipView> contentView_;
  std::shared_ptr<NSScroller> vertical_;
  std::shared_ptr<NSScroller> horizontal_;
  bool hasVertical_ = false;
  bool hasHorizontal_ = false;
  bool autohides_ = false;
  NSScrollerStyle style_ = NSScrollerStyle::legacy;
  NSBorderType borderType_ = NSBorderType::noBorder;
  CGFloat verticalLineScroll_ = 10;
  CGFloat horizontalLineScroll_ = 10;
  CGFloat verticalPageScroll_ = 10;
  CGFloat horizontalPageScroll_ = 10;
  bool allowsMagnification_ = false;
  CGFloat magnification_ = 1;
  CGFloat minMagnification_ = 0.25;
  CGFloat maxMagnification_ = 4;
  bool liveMagnify_ = false;
  int userScrolling_ = 0; // depth of the user's scrolling in progress
  bool liveScroll_ = false;
  bool tracking_ = false; // a scroller's knob is held
  bool overlayShown_ = false;
  bool tiling_ = false;
  Cancellable liveScrollEnd_;
  Cancellable overlayHide_;
};
