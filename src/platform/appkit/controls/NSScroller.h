#pragma once

#include "platform/appkit/controls/NSControl.h"

#include <memory>

class NSScrollView;

enum class NSScrollerStyle : long { legacy = 0, overlay = 1 };

// One scroll bar of a scroll view: a slot with a knob. doubleValue is the knob's place
// from 0 (top, or leading edge) to 1 (bottom, or trailing edge) and knobProportion
// its share of the slot; the scroll view sets both, and isEnabled, which holds exactly
// while the document overflows along the scroller. A scroller is vertical while it is
// taller than wide.
//
// Dragging the knob scrolls the document; a press in the slot beside the knob scrolls
// one page towards it. Both are the user's scrolling, announced as live scrolling by
// the scroll view. Keys go up the responder chain unless a subclass takes them.
class NSScroller : public NSControl {
public:
  explicit NSScroller(NSRect frame = {});
  explicit NSScroller(const NSCoder& coder);
  ~NSScroller() override;

  // The width a scroller of that size and style takes.
  static CGFloat scrollerWidth(NSControlSize controlSize, NSScrollerStyle scrollerStyle);
  // The class property of the platform, asked of the scroller in use: whether this
  // class can be shown as an overlay scroller. A scroll view shows scrollers that
  // cannot as legacy ones whatever its style.
  virtual bool isCompatibleWithOverlayScrollers() const { return true; }

  NSScrollerStyle scrollerStyle() const { return style_; }
  void setScrollerStyle(NSScrollerStyle style);
  CGFloat knobProportion() const { return knobProportion_; }
  void setKnobProportion(CGFloat proportion);
  bool isVertical() const { return bounds().height() > bounds().width(); }

  // The knob's rectangle and the slot's, in the scroller's (flipped) coordinates.
  NSRect knobRect() const;
  NSRect slotRect() const;

  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;
  // The kit draws the focus of scrollers that take it on their layer.
  void drawFocusRingMask() override {}
  NSRect focusRingMaskBounds() const override { return NSZeroRect; }
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;

  NSAccessibilityRole accessibilityRole() const override;
  std::any accessibilityValue() const override;
  // The scroll view the scroller belongs to.
  std::shared_ptr<NSObject> accessibilityParent() const override;

private:
  NSScrollView* scrollView() const;
  // The value that puts the knob's leading edge at `offset` along the slot.
  double valueForKnobOffset(CGFloat offset) const;
  CGFloat along(NSPoint point) const { return isVertical() ? point.y : point.x; }

  NSScrollerStyle style_ = NSScrollerStyle::legacy;
  CGFloat knobProportion_ = 1;
  bool tracking_ = false;
  CGFloat grabOffset_ = 0; // from the knob's leading edge to the press
};
