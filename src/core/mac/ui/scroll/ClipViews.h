#pragma once

#include "platform/appkit/controls/NSClipView.h"

// A clip view that takes first-responder status only when told to.
class BasicClipView : public NSClipView {
public:
  using NSClipView::NSClipView;
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  bool acceptsFirstResponder() const override { return acceptsFirst_; }

private:
  bool acceptsFirst_ = false;
};

// A flipped clip view that swallows clicks on itself: they reach neither the views
// behind it nor the next responder.
class FlippedClipped : public NSClipView {
public:
  using NSClipView::NSClipView;
  bool acceptsFirst() const { return acceptsFirst_; }
  void setAcceptsFirst(bool accepts) { acceptsFirst_ = accepts; }
  bool acceptsFirstResponder() const override { return acceptsFirst_; }
  bool isFlipped() const override { return true; }
  void mouseDown(const NSEvent&) override {}
  void mouseUp(const NSEvent&) override {}

private:
  bool acceptsFirst_ = true;
};

// A clip view that shows a document smaller than itself in its middle, on each axis
// on its own; an odd excess leaves the larger gap on the origin side.
class CenteringClipView : public NSClipView {
public:
  using NSClipView::NSClipView;
  NSRect constrainBoundsRect(NSRect proposedBounds) const override;
};
