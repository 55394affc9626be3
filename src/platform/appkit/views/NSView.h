#pragma once

#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSLayoutAnchor.h"
#include "platform/appkit/views/NSLayoutPriority.h"
#include "platform/appkit/views/NSResponder.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAAnimation;
class CALayer;
class NSAppearance;
class NSAttributedString;
class NSCursor;
class NSFont;
class NSDraggingInfo;
class NSDraggingItem;
class NSDraggingSession;
class NSDraggingSource;
class NSLayoutConstraint;
class NSMenu;
class NSShadow;
class NSTrackingArea;
class NSViewAnimator;
class NSViewController;
class NSWindow;
namespace detail {
class DragDestination;
class LayoutEngine;
class OverhangWidget;
class ViewWidget;
}

struct NSAutoresizingMaskOptions {
  unsigned rawValue = 0;
  static constexpr unsigned none = 0, minXMargin = 1, width = 2, maxXMargin = 4, minYMargin = 8, height = 16,
                            maxYMargin = 32;
  bool contains(unsigned flag) const { return (rawValue & flag) == flag; }
};

enum class NSWindowOrderingMode { below = -1, out = 0, above = 1 };

enum class NSDragOperation : unsigned { none = 0, copy = 1, link = 2, generic = 4, move = 16, every = ~0u };

enum class NSFocusRingType { default_ = 0, none = 1, exterior = 2 };

// The axis of a scroll gesture (NSEvent.GestureAxis).
enum class NSEventGestureAxis : long { none = 0, horizontal = 1, vertical = 2 };

// A rectangle of the window, kept in AppKit coordinates (origin bottom left unless
// isFlipped), painted by its own widget. A superview owns its subviews.
class NSView : public NSResponder, public NSAccessibilityProtocol {
public:
  NSView();
  explicit NSView(NSRect frame);
  explicit NSView(const NSCoder& coder);
  ~NSView() override;

  // Tree
  std::shared_ptr<NSView> superview() const;
  const std::vector<std::shared_ptr<NSView>>& subviews() const;
  void setSubviews(const std::vector<std::shared_ptr<NSView>>& subviews);
  void addSubview(const std::shared_ptr<NSView>& view);
  // A none relative view means the top (above) or the bottom (below) of all.
  void addSubview(const std::shared_ptr<NSView>& view, NSWindowOrderingMode place,
                  const std::shared_ptr<NSView>& relativeTo);
  void removeFromSuperview();
  bool isDescendant(const NSView* of) const;
  std::shared_ptr<NSWindow> window() const;
  virtual void viewWillMove(NSWindow* toWindow);
  virtual void viewDidMoveToWindow();
  virtual void didAddSubview(NSView* subview);
  virtual void willRemoveSubview(NSView* subview);
  virtual void awakeFromNib();

  // Geometry
  NSRect frame() const;
  virtual void setFrame(NSRect frame);
  void setFrameOrigin(NSPoint origin);
  void setFrameSize(NSSize size);
  // The frame's size over the bounds scale (1 unless a clip view magnifies).
  NSRect bounds() const;
  void setBoundsOrigin(NSPoint origin);
  // Posted by a view whose bounds origin changed, inside the call that changed it, while
  // postsBoundsChangedNotifications is on (the default).
  static constexpr const char* boundsDidChangeNotification = "NSViewBoundsDidChangeNotification";
  bool postsBoundsChangedNotifications() const;
  void setPostsBoundsChangedNotifications(bool posts);
  // Posted by a view whose frame changed, inside the call that changed it (a layout
  // pass placing it among them), while postsFrameChangedNotifications is on (the default).
  static constexpr const char* frameDidChangeNotification = "NSViewFrameDidChangeNotification";
  bool postsFrameChangedNotifications() const;
  void setPostsFrameChangedNotifications(bool posts);
  virtual bool isFlipped() const { return false; }
  NSRect visibleRect() const;
  // A none view means window coordinates.
  NSPoint convertFrom(NSPoint point, const NSView* view) const;
  NSPoint convertTo(NSPoint point, const NSView* view) const;
  NSRect convertFrom(NSRect rect, const NSView* view) const;
  NSRect convertTo(NSRect rect, const NSView* view) const;
  NSAutoresizingMaskOptions autoresizingMask() const;
  void setAutoresizingMask(NSAutoresizingMaskOptions mask);
  // Runs when the frame's size changed: by default each subview follows its
  // autoresizing mask. Views that place their subviews themselves replace it.
  virtual void resizeSubviews(NSSize withOldSize);
  // On: the frame set from code holds, and the autoresizing mask adapts it when the
  // superview's size changes. Off: constraints that name the view decide its frame.
  bool translatesAutoresizingMaskIntoConstraints() const;
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
  // The size the content needs, or noIntrinsicMetric in a dimension without one.
  // Layout holds it with the hugging (not larger) and compression-resistance (not
  // smaller) priorities: 250 and 750 unless set.
  static constexpr CGFloat noIntrinsicMetric = NSViewNoIntrinsicMetric;
  virtual NSSize intrinsicContentSize() const;
  virtual void invalidateIntrinsicContentSize();
  NSLayoutPriority contentHuggingPriority(NSLayoutConstraintOrientation orientation) const;
  void setContentHuggingPriority(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation);
  NSLayoutPriority contentCompressionResistancePriority(NSLayoutConstraintOrientation orientation) const;
  void setContentCompressionResistancePriority(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation);
  // The smallest size the constraints of the view's subtree allow (its intrinsic size
  // when nothing else decides).
  virtual NSSize fittingSize() const;
  bool needsLayout() const;
  void setNeedsLayout(bool needsLayout);
  // Runs in a layout pass once the frames are set, for every view that needs layout
  // (its size changed, a constraint installed on it changed, or it asked).
  virtual void layout();
  // Brings the window's layout (or a windowless tree's) up to date now.
  void layoutSubtreeIfNeeded();
  bool needsUpdateConstraints() const;
  void setNeedsUpdateConstraints(bool needs);
  // Runs before the solve of a pass when the view asked for it, subviews first.
  virtual void updateConstraints() {}
  // Whoever manages the view (its view controller) hears of each of its layouts:
  // before the solve and after the view's layout().
  struct LayoutCallbacks {
    std::function<void()> willLayout;
    std::function<void()> didLayout;
  };
  void setLayoutCallbacks(LayoutCallbacks callbacks);

  // Layout constraints installed on this view (activation installs a constraint on the
  // nearest common ancestor of its items). Adding one whose items are not this view
  // or its descendants throws std::invalid_argument.
  const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints() const;
  void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
  NSLayoutXAxisAnchor leadingAnchor() const;
  NSLayoutXAxisAnchor trailingAnchor() const;
  NSLayoutXAxisAnchor leftAnchor() const;
  NSLayoutXAxisAnchor rightAnchor() const;
  NSLayoutXAxisAnchor centerXAnchor() const;
  NSLayoutYAxisAnchor topAnchor() const;
  NSLayoutYAxisAnchor bottomAnchor() const;
  NSLayoutYAxisAnchor centerYAnchor() const;
  NSLayoutDimension widthAnchor() const;
  NSLayoutDimension heightAnchor() const;
  NSUserInterfaceLayoutDirection userInterfaceLayoutDirection() const;
  void setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection direction);

  // Scrolling. Scroll views answer true to isScrollView and their clip views to
  // isClipView; a clip view scrolls by scrollTo, which keeps its bounds origin where
  // its document allows (here: sets it).
  virtual bool isScrollView() const { return false; }
  virtual bool isClipView() const { return false; }
  virtual void scrollTo(NSPoint newOrigin) { setBoundsOrigin(newOrigin); }
  // The nearest ancestor that is a scroll view; none until scroll views exist.
  std::shared_ptr<NSView> enclosingScrollView() const;
  // Scrolls the nearest enclosing clip view so that `point` (in this view's
  // coordinates) is at the origin of its visible rectangle.
  void scroll(NSPoint point);
  // Scrolls the enclosing clip views, inner first, as little as shows `rect`; whether
  // any moved.
  bool scrollToVisible(NSRect rect);

  // Display
  bool needsDisplay() const;
  void setNeedsDisplay(bool needsDisplay);
  void setNeedsDisplayInRect(NSRect rect);
  void display();
  virtual void draw(NSRect dirtyRect);
  virtual bool wantsUpdateLayer() const { return false; }
  virtual void updateLayer() {}
  virtual bool wantsLayer() const;
  virtual void setWantsLayer(bool wantsLayer);
  std::shared_ptr<CALayer> layer() const;
  virtual std::shared_ptr<NSShadow> shadow() const;
  virtual void setShadow(std::shared_ptr<NSShadow> shadow);
  CGFloat alphaValue() const;
  void setAlphaValue(CGFloat alpha);
  // The alpha times the layer's opacity as painted now (animations included).
  CGFloat compositedOpacity() const;
  bool isHidden() const;
  virtual void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  virtual void viewDidHide() {}
  virtual void viewDidUnhide() {}
  virtual void viewWillDraw() {}
  const std::optional<std::string>& toolTip() const;
  virtual void setToolTip(std::optional<std::string> toolTip);
  bool layerUsesCoreImageFilters() const;
  // On, the layer has a list of background filters (empty at first) to add to.
  void setLayerUsesCoreImageFilters(bool uses);

  // Appearance: its own, else its window's, else the application's.
  std::shared_ptr<NSAppearance> appearance() const;
  void setAppearance(std::shared_ptr<NSAppearance> appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;
  virtual void viewDidChangeEffectiveAppearance() {}
  // The font of the declarative environment: the text of the subtree that has no font
  // of its own is set in it. The view's own, else its superview's; none by default.
  std::shared_ptr<NSFont> environmentFont() const;
  void setEnvironmentFont(std::shared_ptr<NSFont> font);

  // Animation. A custom key animates through animator() only while `animations`
  // holds an entry for it; otherwise it is set at once.
  NSViewAnimator animator();
  std::map<std::string, std::shared_ptr<CAAnimation>>& animations();
  void registerAnimatableKey(const std::string& key, std::function<CGFloat()> getter,
                             std::function<void(CGFloat)> setter);
  std::optional<CGFloat> valueForAnimatableKey(const std::string& key) const;
  void setValueForAnimatableKey(const std::string& key, CGFloat value);

  // Input and focus
  // The deepest visible view under a point in the superview's coordinates.
  virtual NSView* hitTest(NSPoint point);
  virtual bool acceptsFirstMouse(const NSEvent* event) const;
  // Whether a press on the view may move its window (in the strip of a title bar hidden
  // over the content): a view that is no control.
  virtual bool mouseDownCanMoveWindow() const { return true; }
  // Whether the view takes the scroll events of a swipe along the axis itself.
  virtual bool wantsScrollEventsForSwipeTracking(NSEventGestureAxis) const { return false; }
  virtual bool canBecomeKeyView() const;
  // Views that a click makes first responder when they accept it.
  virtual bool takesFocusOnClick() const { return acceptsFirstResponder(); }
  // Views that take the keys only so that their text can be selected (a selectable
  // label): the first key view a window chooses as it opens passes over them for any
  // other, and takes one only when it finds none.
  virtual bool takesKeysOnlyToSelect() const { return false; }
  std::shared_ptr<NSView> nextKeyView() const;
  void setNextKeyView(const std::shared_ptr<NSView>& view);
  std::shared_ptr<NSView> previousKeyView() const;
  void addTrackingArea(const std::shared_ptr<NSTrackingArea>& area);
  void removeTrackingArea(const std::shared_ptr<NSTrackingArea>& area);
  const std::vector<std::shared_ptr<NSTrackingArea>>& trackingAreas() const;
  virtual void updateTrackingAreas() {}
  void addCursorRect(NSRect rect, const std::shared_ptr<NSCursor>& cursor);
  void discardCursorRects();
  virtual void resetCursorRects() {}
  // The cursor of the first cursor rectangle holding the point (own coordinates).
  std::shared_ptr<NSCursor> cursorAt(NSPoint point) const;
  // A key-down that no responder took is offered to the window's views; the first that
  // answers true has handled it (a default button takes Return this way).
  virtual bool performKeyEquivalent(const NSEvent& event);

  // Focus ring: while the view is its key window's first responder and its type is not
  // none, a ring is painted around what drawFocusRingMask() fills (own coordinates).
  // Nothing is painted while the mask bounds are empty.
  NSFocusRingType focusRingType() const;
  void setFocusRingType(NSFocusRingType type);
  virtual void drawFocusRingMask() {}
  virtual NSRect focusRingMaskBounds() const { return NSZeroRect; }
  void noteFocusRingMaskChanged();

  // Drop destination. Without its own draggingUpdated a view keeps what
  // draggingEntered answered.
  void registerForDraggedTypes(const std::vector<std::string>& types);
  void unregisterDraggedTypes();
  const std::vector<std::string>& registeredDraggedTypes() const;
  virtual NSDragOperation draggingEntered(NSDraggingInfo& info);
  virtual NSDragOperation draggingUpdated(NSDraggingInfo& info);
  virtual void draggingExited(NSDraggingInfo* info);
  virtual bool prepareForDragOperation(NSDraggingInfo& info);
  virtual bool performDragOperation(NSDraggingInfo& info);
  virtual void concludeDragOperation(NSDraggingInfo* info);

  // Context menu: a right click, or a Control-click, shows what menuForEvent answers
  // (by default the view's menu) and sends the chosen item's action; without one the
  // click goes up the responder chain. The view hears willOpenMenu and didCloseMenu
  // around every menu shown for it.
  std::shared_ptr<NSMenu> menu() const;
  virtual void setMenu(std::shared_ptr<NSMenu> menu);
  virtual std::shared_ptr<NSMenu> menuForEvent(const NSEvent& event);
  virtual void willOpenMenu(NSMenu& menu, const NSEvent* event);
  virtual void didCloseMenu(NSMenu& menu, const NSEvent* event);
  void rightMouseDown(const NSEvent& event) override;

  // Drag source: starts dragging the items once the current event is handled. The
  // source is asked for the operations it allows and hears how the drag ended.
  std::shared_ptr<NSDraggingSession> beginDraggingSession(std::vector<NSDraggingItem> items, const NSEvent& event,
                                                          const std::shared_ptr<NSDraggingSource>& source);

  // Printing (NSPrintOperation). A view that paginates itself answers true and fills
  // in its first page and page count; each page is then drawn from rectForPage:.
  virtual bool knowsPageRange(NSRange& range);
  virtual NSRect rectForPage(long page);
  // Prints the view with the shared print info, the print panel and the progress panel.
  // Asked while another job runs (under its panels), it prints once that job has ended.
  void print(const std::any& sender);
  // The definition popup. The desktop has no dictionary panel: the text is shown in a
  // small transient popover just below the point (its baseline origin, in the view's
  // coordinates), one at a time. Nothing for an empty text or a view in no window.
  void showDefinition(const std::shared_ptr<NSAttributedString>& attrString, NSPoint textBaselineOrigin);

  // Responder chain: an explicit next responder, else the view's controller, else the
  // window whose content view this is, else the superview.
  std::shared_ptr<NSResponder> nextResponder() const override;
  void setNextResponder(const std::shared_ptr<NSResponder>& responder) override;

  detail::ViewWidget& widget() const;
  // How many widget pixels one point of the view's own coordinates takes: the product
  // of its and its ancestors' bounds scales.
  CGFloat drawingScale() const;

protected:
  // Lets a subclass put its own widget class behind the view.
  NSView(NSRect frame, std::unique_ptr<detail::ViewWidget> widget);
  // Points of the frame per point of the bounds: a clip view's magnification. Subviews
  // are placed and painted scaled; their own child widgets are not.
  CGFloat boundsScale() const;
  void setBoundsScale(CGFloat scale);
  // A subview's frame changed (a clip view follows its document's size).
  virtual void subviewFrameDidChange(NSView&) {}

private:
  friend class NSViewController;
  friend class NSWindow;
  friend class NSLayoutConstraint;
  friend class detail::DragDestination;
  friend class detail::LayoutEngine;
  friend class detail::ViewWidget;

  void attach(NSView* superview, std::size_t at);
  void detach();
  void setWindowRecursively(NSWindow* window);
  void placeWidget();
  void placeSubviewWidgets();
  void markWindowForLayout();
  detail::LayoutEngine* layoutEngine() const;
  void installConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void uninstallConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
  void dropConstraintsNamingSubtree();
  void updateCompositing();
  void refreshOverhang();
  void dropOverhang();
  void refreshFarOverhangsWithin(bool drop);
  void restackSubviewWidgets();
  void layerChanged();
  void deliverAppearanceChange(const NSAppearance* inherited);
  NSPoint toWindow(NSPoint point) const;
  NSPoint fromWindow(NSPoint point) const;
  // What follows the view when no controller or explicit responder is spliced in.
  std::shared_ptr<NSResponder> naturalNextResponder() const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};
