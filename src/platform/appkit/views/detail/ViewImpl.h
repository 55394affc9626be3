#pragma once

#include "platform/appkit/views/NSLayoutPriority.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/LayoutEngine.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The view's state, shared with the kit's classes that lay out, paint and drag views.
struct NSView::Impl {
  std::unique_ptr<detail::ViewWidget> widget;
  detail::OverhangWidget* overhang = nullptr; // a Qt child of the superview's widget, owned here
  NSView* superview = nullptr;
  NSWindow* window = nullptr;
  std::vector<std::shared_ptr<NSView>> subviews;
  NSRect frame;
  NSPoint boundsOrigin;
  CGFloat boundsScale = 1;
  bool postsBoundsChanged = true;
  bool postsFrameChanged = true;
  NSAutoresizingMaskOptions autoresizingMask;
  bool translatesMask = true;
  bool needsLayout = false;
  bool needsUpdateConstraints = false;
  bool needsDisplay = true;
  bool hidden = false;
  bool usesCoreImageFilters = false;
  bool showsSnapshot = false; // transformed or translucent: the subtree paints as one image
  bool hasCornerMask = false;
  std::optional<NSRect> lastVisibleInWindow; // for updateTrackingAreas and resetCursorRects
  CGFloat alphaValue = 1;
  NSFocusRingType focusRingType = NSFocusRingType::default_;
  NSLayoutPriority hugging[2] = {NSLayoutPriorityDefaultLow, NSLayoutPriorityDefaultLow};
  NSLayoutPriority compressionResistance[2] = {NSLayoutPriorityDefaultHigh, NSLayoutPriorityDefaultHigh};
  std::optional<NSUserInterfaceLayoutDirection> layoutDirection;
  std::optional<std::string> toolTip;
  std::shared_ptr<CALayer> layer;
  std::shared_ptr<NSShadow> shadow;
  std::shared_ptr<NSAppearance> appearance;
  std::shared_ptr<NSFont> environmentFont;
  std::shared_ptr<NSAppearance> lastEffectiveAppearance;
  std::weak_ptr<NSResponder> explicitNextResponder;
  std::weak_ptr<NSViewController> controller;
  std::weak_ptr<NSView> nextKeyView;
  std::weak_ptr<NSView> previousKeyView;
  std::vector<std::shared_ptr<NSTrackingArea>> trackingAreas;
  struct CursorRect {
    NSRect rect;
    std::shared_ptr<NSCursor> cursor;
  };
  std::vector<CursorRect> cursorRects;
  std::vector<std::string> draggedTypes;
  std::shared_ptr<NSMenu> menu;
  NSDragOperation dragOperation = NSDragOperation::none; // the last answer during a drag
  std::map<std::string, std::shared_ptr<CAAnimation>> animations;
  std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
  LayoutCallbacks layoutCallbacks;
  std::unique_ptr<detail::LayoutEngine> ownLayoutEngine; // see layOutOnItsOwn()
  struct AnimatableKey {
    std::function<CGFloat()> getter;
    std::function<void(CGFloat)> setter;
  };
  std::map<std::string, AnimatableKey> animatableKeys;
};
