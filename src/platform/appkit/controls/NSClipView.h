#pragma once

#include "platform/appkit/views/NSView.h"

#include <memory>

class NSColor;

// The part of a scroll view that shows a piece of its document view. Its bounds
// origin is the scroll position, in its own coordinates: in an unflipped clip view the
// origin (0, 0) shows the bottom of a document placed at (0, 0), and the top is at
// y = document height - visible height. A clip view is flipped when its document view
// is (a subclass may decide otherwise).
//
// Every change of the origin goes through constrainBoundsRect, which keeps the
// visible area on the document, and is posted as boundsDidChangeNotification inside
// the call that caused it (while postsBoundsChangedNotifications is on). The enclosing
// scroll view then brings its scrollers up to date.
class NSClipView : public NSView {
public:
  explicit NSClipView(NSRect frame = {});
  explicit NSClipView(const NSCoder& coder);
  ~NSClipView() override;

  std::shared_ptr<NSView> documentView() const { return documentView_; }
  // Replaces the document view (none removes it) and scrolls to its origin.
  void setDocumentView(std::shared_ptr<NSView> view);

  // Sets the origin to what constrainBoundsRect makes of it.
  void scrollTo(NSPoint newOrigin) override;
  // The bounds the clip view may take for proposed bounds: the origin moved so that
  // the rectangle stays inside documentRect (to its minimum where it is the larger).
  virtual NSRect constrainBoundsRect(NSRect proposedBounds) const;
  // The document view's frame, at least as large as the bounds; the bounds without a
  // document view.
  NSRect documentRect() const;
  // The part of the document view shown, in the document view's coordinates.
  NSRect documentVisibleRect() const;

  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws);
  // The control background colour unless set.
  std::shared_ptr<NSColor> backgroundColor() const;
  void setBackgroundColor(std::shared_ptr<NSColor> color);

  bool isClipView() const override { return true; }
  bool isFlipped() const override;
  void setFrame(NSRect frame) override;
  void draw(NSRect dirtyRect) override;

protected:
  void subviewFrameDidChange(NSView& subview) override;
  void willRemoveSubview(NSView* subview) override;

private:
  friend class NSScrollView;

  // Points of the clip view per point of the document: the scroll view's magnification.
  void setMagnification(CGFloat magnification) { setBoundsScale(magnification); }
  // Keeps the origin valid after a change of size or document, and tells the scroll view.
  void reconstrain();
  void tellScrollView();

  std::shared_ptr<NSView> documentView_;
  std::shared_ptr<NSColor> backgroundColor_;
  bool drawsBackground_ = true;
};
