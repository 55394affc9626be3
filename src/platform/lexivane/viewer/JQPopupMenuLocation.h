#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <functional>
#include <memory>

class JQMenuInteractionDelegate;
class NSView;

// Where a popup menu for a selection, a highlight or a figure points: a rectangle of the
// viewer's view that the viewer keeps up to date while the page scrolls.
class JQPopupMenuLocation {
public:
  // `dismissed` runs once, on popupWasDismissed().
  JQPopupMenuLocation(const std::shared_ptr<NSView>& view, NSRect targetRect,
                      std::function<void()> dismissed = {});

  // The viewer's view; none once it has gone.
  std::shared_ptr<NSView> view() const { return view_.lock(); }
  // The target in the view's coordinates; the zero rectangle when there is nothing to
  // point at.
  NSRect targetRect() const { return targetRect_; }
  // How far the target's top lies below the top of the view: a y that grows downward, as
  // the page's and the margin's do, whichever way the view itself counts.
  CGFloat targetTop() const { return topOf(targetRect_, view().get()); }
  static CGFloat topOf(NSRect rect, const NSView* view);
  // False while the target is scrolled out of view or a drag is under way.
  bool menuIsVisible() const { return menuIsVisible_; }
  std::shared_ptr<JQMenuInteractionDelegate> delegate() const { return delegate_.lock(); }
  // Held weakly.
  void setDelegate(const std::shared_ptr<JQMenuInteractionDelegate>& delegate) { delegate_ = delegate; }
  // The menu closed: the viewer stops following the target.
  void popupWasDismissed();
  bool wasDismissed() const { return wasDismissed_; }

  // For the viewer, as the page moves.
  void setTargetRect(NSRect rect) { targetRect_ = rect; }
  void setMenuIsVisible(bool visible) { menuIsVisible_ = visible; }

private:
  std::weak_ptr<NSView> view_;
  NSRect targetRect_;
  bool menuIsVisible_ = true;
  std::weak_ptr<JQMenuInteractionDelegate> delegate_;
  std::function<void()> dismissed_;
  bool wasDismissed_ = false;
};
