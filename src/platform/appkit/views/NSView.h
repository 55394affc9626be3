#pragma once

#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSResponder.h"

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
class NSDraggingInfo;
class NSShadow;
class NSTrackingArea;
class NSViewAnimator;
class NSViewController;
class NSWindow;
namespace detail {
class DragDestination;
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
  const std::vector<std::shared_ptr<NSView>>& subviews() const { return subviews_; }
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
  virtual void awakeFromNib();

  // Geometry
  NSRect frame() const { return frame_; }
  virtual void setFrame(NSRect frame);
  void setFrameOrigin(NSPoint origin);
  void setFrameSize(NSSize size);
  NSRect bounds() const { return {boundsOrigin_, frame_.size}; }
  void setBoundsOrigin(NSPoint origin);
  virtual bool isFlipped() const { return false; }
  NSRect visibleRect() const;
  // A none view means window coordinates.
  NSPoint convertFrom(NSPoint point, const NSView* view) const;
  NSPoint convertTo(NSPoint point, const NSView* view) const;
  NSRect convertFrom(NSRect rect, const NSView* view) const;
  NSRect convertTo(NSRect rect, const NSView* view) const;
  NSAutoresizingMaskOptions autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(NSAutoresizingMaskOptions mask) { autoresizingMask_ = mask; }
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates) { translatesMask_ = translates; }
  virtual NSSize intrinsicContentSize() const { return NSViewNoIntrinsicMetricSize; }
  virtual void invalidateIntrinsicContentSize();
  bool needsLayout() const { return needsLayout_; }
  void setNeedsLayout(bool needsLayout);
  virtual void layout();
  void layoutSubtreeIfNeeded();
  // Around the layout of this view in a layout pass; they tell the view's controller.
  virtual void viewWillLayout();
  virtual void viewDidLayout();
  NSUserInterfaceLayoutDirection userInterfaceLayoutDirection() const;
  void setUserInterfaceLayoutDirection(NSUserInterfaceLayoutDirection direction) { layoutDirection_ = direction; }

  // Display
  bool needsDisplay() const { return needsDisplay_; }
  void setNeedsDisplay(bool needsDisplay);
  void setNeedsDisplayInRect(NSRect rect);
  void display();
  virtual void draw(NSRect dirtyRect);
  virtual bool wantsUpdateLayer() const { return false; }
  virtual void updateLayer() {}
  virtual bool wantsLayer() const { return layer_ != nullptr; }
  virtual void setWantsLayer(bool wantsLayer);
  std::shared_ptr<CALayer> layer() const { return layer_; }
  virtual std::shared_ptr<NSShadow> shadow() const { return shadow_; }
  virtual void setShadow(std::shared_ptr<NSShadow> shadow);
  CGFloat alphaValue() const { return alphaValue_; }
  void setAlphaValue(CGFloat alpha);
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  bool isHiddenOrHasHiddenAncestor() const;
  virtual void viewDidHide() {}
  virtual void viewDidUnhide() {}
  virtual void viewWillDraw() {}
  const std::optional<std::string>& toolTip() const { return toolTip_; }
  void setToolTip(std::optional<std::string> toolTip);
  bool layerUsesCoreImageFilters() const { return usesCoreImageFilters_; }
  void setLayerUsesCoreImageFilters(bool uses) { usesCoreImageFilters_ = uses; }

  // Appearance: its own, else its window's, else the application's.
  std::shared_ptr<NSAppearance> appearance() const { return appearance_; }
  void setAppearance(std::shared_ptr<NSAppearance> appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;
  virtual void viewDidChangeEffectiveAppearance() {}

  // Animation. A custom key animates through animator() only while `animations`
  // holds an entry for it; otherwise it is set at once.
  NSViewAnimator animator();
  std::map<std::string, std::shared_ptr<CAAnimation>>& animations() { return animations_; }
  void registerAnimatableKey(const std::string& key, std::function<CGFloat()> getter,
                             std::function<void(CGFloat)> setter);
  std::optional<CGFloat> valueForAnimatableKey(const std::string& key) const;
  void setValueForAnimatableKey(const std::string& key, CGFloat value);

  // Input and focus
  // The deepest visible view under a point in the superview's coordinates.
  virtual NSView* hitTest(NSPoint point);
  virtual bool acceptsFirstMouse(const NSEvent* event) const;
  virtual bool canBecomeKeyView() const;
  // Views that a click makes first responder when they accept it.
  virtual bool takesFocusOnClick() const { return acceptsFirstResponder(); }
  std::shared_ptr<NSView> nextKeyView() const { return nextKeyView_.lock(); }
  void setNextKeyView(const std::shared_ptr<NSView>& view);
  std::shared_ptr<NSView> previousKeyView() const { return previousKeyView_.lock(); }
  void addTrackingArea(const std::shared_ptr<NSTrackingArea>& area);
  void removeTrackingArea(const std::shared_ptr<NSTrackingArea>& area);
  const std::vector<std::shared_ptr<NSTrackingArea>>& trackingAreas() const { return trackingAreas_; }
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
  NSFocusRingType focusRingType() const { return focusRingType_; }
  void setFocusRingType(NSFocusRingType type);
  virtual void drawFocusRingMask() {}
  virtual NSRect focusRingMaskBounds() const { return NSZeroRect; }
  void noteFocusRingMaskChanged();

  // Drop destination. Without its own draggingUpdated a view keeps what
  // draggingEntered answered.
  void registerForDraggedTypes(const std::vector<std::string>& types);
  void unregisterDraggedTypes();
  const std::vector<std::string>& registeredDraggedTypes() const { return draggedTypes_; }
  virtual NSDragOperation draggingEntered(NSDraggingInfo& info);
  virtual NSDragOperation draggingUpdated(NSDraggingInfo& info);
  virtual void draggingExited(NSDraggingInfo* info);
  virtual bool prepareForDragOperation(NSDraggingInfo& info);
  virtual bool performDragOperation(NSDraggingInfo& info);
  virtual void concludeDragOperation(NSDraggingInfo* info);

  // The definition popup. The desktop has no dictionary panel: the text is shown in a
  // small transient popover just below the point (its baseline origin, in the view's
  // coordinates), one at a time. Nothing for an empty text or a view in no window.
  void showDefinition(const std::shared_ptr<NSAttributedString>& attrString, NSPoint textBaselineOrigin);

  // Responder chain: an explicit next responder, else the view's controller, else the
  // window whose content view this is, else the superview.
  std::shared_ptr<NSResponder> nextResponder() const override;
  void setNextResponder(const std::shared_ptr<NSResponder>& responder) override;

  detail::ViewWidget& widget() const { return *widget_; }

protected:
  // Lets a subclass put its own widget class behind the view.
  NSView(NSRect frame, std::unique_ptr<detail::ViewWidget> widget);

private:
  friend class NSViewController;
  friend class NSWindow;
  friend class detail::DragDestination;
  friend class detail::ViewWidget;

  void attach(NSView* superview, std::size_t at);
  void detach();
  void setWindowRecursively(NSWindow* window);
  void resizeSubviews(NSSize oldSize);
  void placeWidget();
  void placeSubviewWidgets();
  void markWindowForLayout();
  void applyOpacity();
  void layerChanged();
  void deliverAppearanceChange(const NSAppearance* inherited);
  NSPoint toWindow(NSPoint point) const;
  NSPoint fromWindow(NSPoint point) const;
  // What follows the view when no controller or explicit responder is spliced in.
  std::shared_ptr<NSResponder> naturalNextResponder() const;

  std::unique_ptr<detail::ViewWidget> widget_;
  NSView* superview_ = nullptr;
  NSWindow* window_ = nullptr;
  std::vector<std::shared_ptr<NSView>> subviews_;
  NSRect frame_;
  NSPoint boundsOrigin_;
  NSAutoresizingMaskOptions autoresizingMask_;
  bool translatesMask_ = true;
  bool needsLayout_ = false;
  bool needsDisplay_ = true;
  bool hidden_ = false;
  bool usesCoreImageFilters_ = false;
  bool showsSnapshot_ = false; // the layer is transformed: the subtree paints as one image
  CGFloat alphaValue_ = 1;
  NSFocusRingType focusRingType_ = NSFocusRingType::default_;
  std::optional<NSUserInterfaceLayoutDirection> layoutDirection_;
  std::optional<std::string> toolTip_;
  std::shared_ptr<CALayer> layer_;
  std::shared_ptr<NSShadow> shadow_;
  std::shared_ptr<NSAppearance> appearance_;
  std::shared_ptr<NSAppearance> lastEffectiveAppearance_;
  std::weak_ptr<NSResponder> explicitNextResponder_;
  std::weak_ptr<NSViewController> controller_;
  std::weak_ptr<NSView> nextKeyView_;
  std::weak_ptr<NSView> previousKeyView_;
  std::vector<std::shared_ptr<NSTrackingArea>> trackingAreas_;
  struct CursorRect;
  std::vector<CursorRect> cursorRects_;
  std::vector<std::string> draggedTypes_;
  NSDragOperation dragOperation_ = NSDragOperation::none; // the last answer during a drag
  std::map<std::string, std::shared_ptr<CAAnimation>> animations_;
  struct AnimatableKey {
    std::function<CGFloat()> getter;
    std::function<void(CGFloat)> setter;
  };
  std::map<std::string, AnimatableKey> animatableKeys_;
};
