#pragma once

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewAnimator.h"

#include <memory>
#include <string>
#include <vector>

class NSAccessibilityElement;
class NSColor;
class NSSplitView;
struct Notification;

enum class NSSplitViewDividerStyle : long { thick = 1, thin = 2, paneSplitter = 3 };

inline const std::string NSSplitViewWillResizeSubviewsNotification = "NSSplitViewWillResizeSubviewsNotification";
inline const std::string NSSplitViewDidResizeSubviewsNotification = "NSSplitViewDidResizeSubviewsNotification";

// What a split view asks of and tells its delegate. Every member has the split view's
// own answer as its default. The delegate may change the split view from inside any
// of these calls (lay out pane contents, move a divider); the split view reads its
// state afresh afterwards.
class NSSplitViewDelegate {
public:
  virtual ~NSSplitViewDelegate() = default;

  // The limits of a divider the user drags, given the positions the panes allow.
  virtual CGFloat splitViewConstrainMinCoordinate(NSSplitView& splitView, CGFloat proposedMinimumPosition,
                                                  long dividerIndex);
  virtual CGFloat splitViewConstrainMaxCoordinate(NSSplitView& splitView, CGFloat proposedMaximumPosition,
                                                  long dividerIndex);
  // Lays the panes out after the split view's size changed: by default adjustSubviews().
  virtual void splitViewResizeSubviewsWithOldSize(NSSplitView& splitView, NSSize oldSize);
  // Where the divider can be grabbed (own coordinates); empty makes it unreachable.
  virtual NSRect splitViewEffectiveRect(NSSplitView& splitView, NSRect proposedEffectiveRect, NSRect drawnRect,
                                        long dividerIndex);
  // Whether dragging a divider far past a pane's limit may collapse that pane.
  virtual bool splitViewCanCollapseSubview(NSSplitView& splitView, NSView& subview);
  // Around every change of the panes' sizes; the notification's object is the split
  // view (a std::shared_ptr<NSObject>). Also posted as notifications.
  virtual void splitViewWillResizeSubviews(const Notification& notification);
  virtual void splitViewDidResizeSubviews(const Notification& notification);
};

// splitView.animator(): inside an animation group a divider steps to its new position
// over the group's duration and curve, each step through the split view's virtual
// setPosition, and stands at the target by the group's completion; outside a group it
// moves at once.
class NSSplitViewAnimator : public NSViewAnimator {
public:
  explicit NSSplitViewAnimator(std::shared_ptr<NSSplitView> splitView);
  void setPosition(CGFloat position, long ofDividerAt);

private:
  std::shared_ptr<NSSplitView> splitView_;
};

// Panes side by side (vertical dividers, isVertical) or stacked, with dividers between
// them. The panes are the subviews, placed by their frames along the axis in order:
// divider i sits at the end of pane i (its position) and is dividerThickness() wide.
// The view is flipped, so a stacked split view counts down from its top.
//   - setPosition keeps the divider between its neighbours (min/maxPossiblePosition)
//     and resizes only those two panes.
//   - A drag on a divider's effective rectangle asks the delegate for the limits at
//     each step and calls setPosition (an override sees every user move).
//   - A size change runs the delegate's resize, by default adjustSubviews(), which
//     keeps the panes' proportions.
//   - Each divider is an accessibility element child of the split view, in order
//     between the panes, with the splitter role and its position as value.
class NSSplitView : public NSView {
public:
  explicit NSSplitView(NSRect frame = {});
  explicit NSSplitView(const NSCoder& coder);
  ~NSSplitView() override;

  bool isVertical() const { return vertical_; }
  void setVertical(bool vertical);
  NSSplitViewDividerStyle dividerStyle() const { return dividerStyle_; }
  void setDividerStyle(NSSplitViewDividerStyle style);
  // 1 point for thin dividers, 9 for the others.
  virtual CGFloat dividerThickness() const;
  virtual std::shared_ptr<NSColor> dividerColor() const;
  // Fills the divider's rectangle with the divider colour (a pane splitter also gets
  // a grip in its middle).
  virtual void drawDivider(NSRect in);

  std::shared_ptr<NSSplitViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSSplitViewDelegate>& delegate) { delegate_ = delegate; }

  NSSplitViewAnimator animator();

  const std::vector<std::shared_ptr<NSView>>& arrangedSubviews() const { return subviews(); }
  // Moves divider `ofDividerAt` so that the pane before it ends at `position`, within
  // the possible positions; the panes on either side take up the difference.
  virtual void setPosition(CGFloat position, long ofDividerAt);
  CGFloat minPossiblePositionOfDivider(long at) const;
  CGFloat maxPossiblePositionOfDivider(long at) const;
  // The panes fill the view again, keeping their proportions (collapsed panes stay so).
  void adjustSubviews();
  // A hidden pane, or one with no extent along the axis.
  bool isSubviewCollapsed(const NSView& subview) const;

  bool isFlipped() const override { return true; }
  void draw(NSRect dirtyRect) override;
  void resizeSubviews(NSSize withOldSize) override;
  NSView* hitTest(NSPoint point) override;
  void mouseDown(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void resetCursorRects() override;

  NSAccessibilityRole accessibilityRole() const override;
  std::vector<std::shared_ptr<NSObject>> accessibilityChildren() const override;

private:
  friend class NSSplitViewAnimator;
  class DividerElement;

  long numberOfDividers() const;
  CGFloat position(long divider) const;
  // The divider as drawn, and where it can be grabbed (own coordinates).
  NSRect drawnRect(long divider) const;
  NSRect effectiveRect(long divider);
  long dividerAt(NSPoint point);
  CGFloat along(NSPoint point) const { return vertical_ ? point.x : point.y; }
  CGFloat start(const NSRect& rect) const { return vertical_ ? rect.minX() : rect.minY(); }
  CGFloat extent(const NSRect& rect) const { return vertical_ ? rect.width() : rect.height(); }
  NSRect paneRect(CGFloat start, CGFloat extent) const;
  void notify(const std::string& name);
  void dividersMoved();
  std::shared_ptr<DividerElement> dividerElement(long divider) const;

  bool vertical_ = false;
  NSSplitViewDividerStyle dividerStyle_ = NSSplitViewDividerStyle::thick;
  std::weak_ptr<NSSplitViewDelegate> delegate_;
  bool notifying_ = false;
  long dragging_ = -1;
  CGFloat grabOffset_ = 0;
  mutable std::vector<std::shared_ptr<DividerElement>> dividerElements_;
};
