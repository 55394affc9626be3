#pragma once

#include "core/mac/ui/popups/PopupLook.h"
#include "core/mac/ui/popups/PopupsProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/weak.h"
#include "platform/foundation/NSObject.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

class NSButton;
class NSColor;
class NSImage;
class NSStoryboard;
class NSView;
class NSViewController;
class NSWindow;
class NSWindowController;

// How a popup's window looks and behaves.
enum class PopupWindowStyle {
  // Framed by the title bar; runs an application-modal session.
  modal,
  // The bare view controller; modal when shown with show(), not with showAt().
  modalNoTitleBar,
  // Framed; an ordinary window.
  nonModal,
  // Bare, without close button; closes when its window stops being key.
  noTitleBar,
  // Bare, a child window of the source view's window.
  childPopup,
  // Framed, at the floating window level.
  topMost,
};

// The presenter of one popup screen in a window of its own (an EscapableWindow around
// the view controller, or around the title bar that frames it). The window is built at
// the first showing and kept; the presenter is the window's delegate. Owners keep the
// presenter, close it before making the next one, and may set the public fields after
// construction. Main thread only.
class PopupWindows : public NSObject, public NSWindowDelegate, public PopupsProtocol {
public:
  PopupWindows(PopupWindowStyle popupType, const std::shared_ptr<NSViewController>& viewController,
               std::optional<std::string> title, std::shared_ptr<NSView> sourceView = nullptr,
               std::shared_ptr<NSButton> tintButton = nullptr, std::shared_ptr<NSImage> tintImage = nullptr,
               std::shared_ptr<NSColor> tintColor = nullptr, std::shared_ptr<NSColor> untintColor = nullptr,
               std::optional<NSSize> minSize = std::nullopt, std::optional<NSRect> initialFrame = std::nullopt,
               std::optional<NSSize> maxSize = std::nullopt);
  ~PopupWindows() override;

  // Closes an earlier showing, tints the source button and opens the window at the
  // initial frame's origin, else at the default origin. A modal showing returns only
  // once the popup has closed.
  virtual void show();
  // The same with the window's lower-left corner at a screen point: modal only for
  // `modal`; `modalNoTitleBar` and `childPopup` fade in; `nonModal` and `topMost`
  // ignore the point.
  virtual void showAt(NSPoint point);
  // Ends a modal session, closes the window and its controller, restores the source
  // button. Harmless when nothing is shown.
  virtual void close();
  void dismissPopup() override { close(); }

  // The middle of the right edge of the popup's window, in screen coordinates.
  NSPoint rightEdgeMidPoint() const;
  // Opens the view controller in a borderless child window with its lower-left corner
  // at the screen point, and makes it key; false when it had to open to the left of
  // the popup instead.
  bool showChildWindow(const std::shared_ptr<NSViewController>& viewController,
                       const std::shared_ptr<NSView>& firstResponder, NSPoint point);

  // Horizontally centred, its top 200 points below the top of the main screen.
  virtual std::optional<NSPoint> defaultOrigin();
  virtual void openWindow(bool runModal, bool removeCloseButton, bool bareWindow, std::optional<NSPoint> origin,
                          bool fadeIn);
  virtual void untintSourceButton();
  virtual void tintSourceButton();
  virtual std::pair<std::shared_ptr<NSWindow>, bool> makeChildWindow(const std::shared_ptr<NSViewController>& viewController,
                                                                     const std::shared_ptr<NSView>& firstResponder,
                                                                     NSPoint point);

  // Schedules close() on the main queue and lets the window close.
  bool windowShouldClose(NSWindow& window) override;
  // A `noTitleBar` popup closes on the next turn unless neverResign.
  void windowDidResignKey(NSWindow& window) override;
  // Ends the modal session, forgets the view controller, tells the will-close
  // delegate and closes the child window.
  void windowWillClose(NSWindow& window) override;
  // Keeps a resize within minSize and maxSize when both are set (a maximum of 0 or
  // less is no limit).
  NSSize windowWillResize(NSWindow& window, NSSize toSize) override;
  bool respondsTo(const std::string& selector) const override;

  PopupWindowStyle popupType() const { return popupType_; }
  const std::optional<std::string>& title() const { return title_; }
  bool isModal() const { return isModal_; }
  std::shared_ptr<NSViewController> viewController() const { return viewController_.get(); }
  std::shared_ptr<NSWindowController> windowController() const { return windowController_; }
  std::shared_ptr<NSWindow> childWin() const { return childWin_; }

  weak<PopupsWillCloseProtocol> willCloseDelegate;
  std::shared_ptr<NSView> sourceView;
  std::shared_ptr<NSButton> tintButton;
  std::shared_ptr<NSImage> tintImage;
  std::shared_ptr<NSColor> tintColor;
  std::shared_ptr<NSColor> untintColor;
  std::optional<NSSize> minSize;
  std::optional<NSRect> initialFrame;
  std::optional<NSSize> maxSize;
  bool neverResign = false;

  // Closes the child window, if there is one, and forgets it.
  void closeChildWindow();

private:
  std::weak_ptr<PopupWindows> weakSelf();

  weak<NSViewController> viewController_;
  // The title bar made for a framed style has no other owner until its window takes it.
  std::shared_ptr<NSViewController> framing_;
  SourceButtonTint tint_;
  PopupWindowStyle popupType_;
  std::optional<std::string> title_;
  std::shared_ptr<NSWindowController> windowController_;
  bool isModal_ = false;
  std::shared_ptr<NSStoryboard> commonStoryboard_;
  std::shared_ptr<NSWindow> childWin_;
};

// The rectangle moved (and narrowed or lowered where it must be) onto the main screen:
// not left of its left edge nor right of its right edge, not below 0, not above its
// top. Unchanged without a main screen.
NSRect constrainRectToMainScreen(CGFloat x, CGFloat y, CGFloat width, CGFloat height);
// Like constrainRectToMainScreen, except that a child window that would pass the
// screen's right edge opens left of its parent popup (parentMinX) instead; the flag
// says whether it stayed on the right.
std::pair<NSRect, bool> childWindowFrame(CGFloat x, CGFloat y, CGFloat width, CGFloat height, CGFloat parentMinX);

// Where a popup opened from a control goes, in screen coordinates (y up). It hangs `gap`
// under the anchor with its left edge on the anchor's, or its right edge on the anchor's
// when it would pass the area's right edge; it goes above the anchor only when the area
// has no room below and has room above. Then it moves as little as keeps it wholly inside
// the area (starting at its left and top edges when it is larger).
NSRect popupFrameAtAnchor(const NSRect& anchor, NSSize size, const NSRect& area, CGFloat gap);
// A view's bounds on the screen, through its own coordinates and those of every view
// above it, flipped or not; none while it is in no window.
std::optional<NSRect> screenRectOfView(const NSView& view);
// The origin for showAt of a popup of that size opened from a control: popupFrameAtAnchor
// within the main screen's visible frame and, inside it, the control's window. None while
// the control is in no window.
std::optional<NSPoint> popupOriginUnder(const NSView& anchor, NSSize size, CGFloat gap = 4);
