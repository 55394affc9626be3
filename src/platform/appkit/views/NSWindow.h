#pragma once

#include "platform/appkit/accessibility/NSAccessibilityProtocol.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSResponder.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSAppearance;
class NSButton;
class NSColor;
class NSDraggingInfo;
class NSEvent;
class NSScreen;
class NSTrackingArea;
class NSView;
class NSViewController;
class NSWindowAnimator;
class NSWindowController;
class NSWindowDelegate;
class NSWindowTabGroup;
enum class NSDragOperation : unsigned;
enum class NSWindowOrderingMode;
namespace detail {
class DragDestination;
class LayoutEngine;
class TabFrame;
class WindowHost;
}

enum class NSSelectionDirection { directSelection = 0, selectingNext = 1, selectingPrevious = 2 };

struct NSWindowStyleMask {
  unsigned long rawValue = 0;

  static const NSWindowStyleMask borderless;
  static const NSWindowStyleMask titled;
  static const NSWindowStyleMask closable;
  static const NSWindowStyleMask miniaturizable;
  static const NSWindowStyleMask resizable;
  static const NSWindowStyleMask fullScreen;
  static const NSWindowStyleMask fullSizeContentView;

  bool contains(NSWindowStyleMask other) const { return (rawValue & other.rawValue) == other.rawValue; }
  NSWindowStyleMask operator|(NSWindowStyleMask other) const { return {rawValue | other.rawValue}; }
  void insert(NSWindowStyleMask other) { rawValue |= other.rawValue; }
  void remove(NSWindowStyleMask other) { rawValue &= ~other.rawValue; }
  friend bool operator==(const NSWindowStyleMask&, const NSWindowStyleMask&) = default;
};
inline const NSWindowStyleMask NSWindowStyleMask::borderless{0};
inline const NSWindowStyleMask NSWindowStyleMask::titled{1ul << 0};
inline const NSWindowStyleMask NSWindowStyleMask::closable{1ul << 1};
inline const NSWindowStyleMask NSWindowStyleMask::miniaturizable{1ul << 2};
inline const NSWindowStyleMask NSWindowStyleMask::resizable{1ul << 3};
inline const NSWindowStyleMask NSWindowStyleMask::fullScreen{1ul << 14};
inline const NSWindowStyleMask NSWindowStyleMask::fullSizeContentView{1ul << 15};

struct NSWindowLevel {
  int rawValue = 0;
  static const NSWindowLevel normal;
  static const NSWindowLevel floating;
  static const NSWindowLevel modalPanel;
  friend auto operator<=>(const NSWindowLevel&, const NSWindowLevel&) = default;
};
inline const NSWindowLevel NSWindowLevel::normal{0};
inline const NSWindowLevel NSWindowLevel::floating{3};
inline const NSWindowLevel NSWindowLevel::modalPanel{8};

struct NSWindowCollectionBehavior {
  unsigned long rawValue = 0;
  static const NSWindowCollectionBehavior fullScreenNone;
  bool contains(NSWindowCollectionBehavior other) const { return (rawValue & other.rawValue) == other.rawValue; }
  void insert(NSWindowCollectionBehavior other) { rawValue |= other.rawValue; }
  friend bool operator==(const NSWindowCollectionBehavior&, const NSWindowCollectionBehavior&) = default;
};
inline const NSWindowCollectionBehavior NSWindowCollectionBehavior::fullScreenNone{1ul << 9};

enum class NSWindowTitleVisibility { visible = 0, hidden = 1 };
enum class NSWindowTabbingMode { automatic = 0, preferred = 1, disallowed = 2 };
enum class NSWindowButton { closeButton = 0, miniaturizeButton = 1, zoomButton = 2 };
enum class NSBackingStoreType { retained = 0, nonretained = 1, buffered = 2 };
enum class NSWindowSharingType { none = 0, readOnly = 1, readWrite = 2 };

// A top-level window. Its content view sits in a frame view the kit owns; key and
// main status, visibility and order are the kit's own state, changed synchronously
// (with the delegate's calls and the notifications), and the host widget follows.
//
// Window coordinates have their origin at the bottom left of the content area; the
// frame is in screen coordinates (origin at the bottom left of the primary screen).
// The desktop's decorations count as nothing until the window is shown; after that
// the frame includes them.
class NSWindow : public NSResponder, public NSAccessibilityProtocol {
public:
  static constexpr const char* didBecomeKeyNotification = "NSWindowDidBecomeKeyNotification";
  static constexpr const char* didResignKeyNotification = "NSWindowDidResignKeyNotification";
  static constexpr const char* didBecomeMainNotification = "NSWindowDidBecomeMainNotification";
  static constexpr const char* didResignMainNotification = "NSWindowDidResignMainNotification";
  static constexpr const char* willCloseNotification = "NSWindowWillCloseNotification";
  static constexpr const char* didMoveNotification = "NSWindowDidMoveNotification";
  static constexpr const char* didResizeNotification = "NSWindowDidResizeNotification";
  static constexpr const char* didEndLiveResizeNotification = "NSWindowDidEndLiveResizeNotification";
  static constexpr const char* didChangeScreenNotification = "NSWindowDidChangeScreenNotification";
  static constexpr const char* didEnterFullScreenNotification = "NSWindowDidEnterFullScreenNotification";
  static constexpr const char* didExitFullScreenNotification = "NSWindowDidExitFullScreenNotification";
  static constexpr const char* willMiniaturizeNotification = "NSWindowWillMiniaturizeNotification";

  // A titled, closable, miniaturizable and resizable window.
  explicit NSWindow(NSRect contentRect);
  NSWindow(NSRect contentRect, NSWindowStyleMask styleMask, NSBackingStoreType backing = NSBackingStoreType::buffered,
           bool defer = false);
  // A titled, closable, miniaturizable and resizable window around the controller's
  // view, at the view's size.
  explicit NSWindow(const std::shared_ptr<NSViewController>& contentViewController);
  ~NSWindow() override;

  // Content
  std::shared_ptr<NSView> contentView() const;
  void setContentView(const std::shared_ptr<NSView>& view);
  std::shared_ptr<NSViewController> contentViewController() const;
  // Its view becomes the content view; the window keeps its content size only when
  // the controller's view has none.
  void setContentViewController(const std::shared_ptr<NSViewController>& controller);
  std::shared_ptr<NSWindowController> windowController() const;
  void setWindowController(const std::shared_ptr<NSWindowController>& controller);
  std::shared_ptr<NSWindowDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<NSWindowDelegate>& delegate);

  // Look
  const std::string& title() const;
  void setTitle(std::string title);
  NSWindowTitleVisibility titleVisibility() const;
  void setTitleVisibility(NSWindowTitleVisibility visibility);
  bool titlebarAppearsTransparent() const;
  void setTitlebarAppearsTransparent(bool transparent);
  NSWindowStyleMask styleMask() const;
  void setStyleMask(NSWindowStyleMask mask);
  // Without a title bar of the desktop's: borderless, or a hidden transparent title
  // over full-size content.
  bool isFrameless() const;
  std::shared_ptr<NSColor> backgroundColor() const;
  void setBackgroundColor(std::shared_ptr<NSColor> color);
  bool isOpaque() const;
  void setOpaque(bool opaque);
  bool hasShadow() const;
  void setHasShadow(bool hasShadow);
  CGFloat alphaValue() const;
  void setAlphaValue(CGFloat alpha);
  NSWindowLevel level() const;
  void setLevel(NSWindowLevel level);
  NSWindowCollectionBehavior collectionBehavior() const;
  void setCollectionBehavior(NSWindowCollectionBehavior behavior);
  // Kept and not acted on: the desktop offers no such control.
  NSWindowSharingType sharingType() const;
  void setSharingType(NSWindowSharingType type);
  // Kept and not acted on: there is no automatic Windows menu.
  bool isExcludedFromWindowsMenu() const;
  void setExcludedFromWindowsMenu(bool excluded);
  bool isMovableByWindowBackground() const;
  void setMovableByWindowBackground(bool movable);
  // Whether a press at a point of the content (window coordinates) moves the window: in
  // the strip of a title bar hidden over the content, on a view that is no control nor
  // inside one.
  bool pressMovesWindow(NSPoint point) const;
  bool isMovable() const;
  void setMovable(bool movable);
  // Content sizes the user cannot resize beyond; zero means no limit.
  NSSize minSize() const;
  void setMinSize(NSSize size);
  NSSize maxSize() const;
  void setMaxSize(NSSize size);
  bool preventsApplicationTerminationWhenModal() const;
  void setPreventsApplicationTerminationWhenModal(bool prevents);
  // The system never restores windows: false, whatever is set.
  virtual bool isRestorable() const { return false; }
  virtual void setRestorable(bool) {}
  void disableSnapshotRestoration() {}

  // Appearance: the window's own, else the application's.
  std::shared_ptr<NSAppearance> appearance() const;
  void setAppearance(std::shared_ptr<NSAppearance> appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;

  // Geometry
  NSRect frame() const;
  void setFrame(NSRect frame, bool display = true);
  // With animate, the frame moves through the window's animator.
  void setFrame(NSRect frame, bool display, bool animate);
  void setFrameOrigin(NSPoint origin);
  void setFrameTopLeftPoint(NSPoint point);
  // Keeps the top edge where it is.
  void setContentSize(NSSize size);
  NSRect contentRect(NSRect frameRect) const;
  NSRect frameRect(NSRect contentRect) const;
  // Centred horizontally and a little above the middle of its screen's visible frame.
  void center();
  // Places the top left at the point (unless it is zero) and answers where the next
  // window of a cascade goes.
  NSPoint cascadeTopLeft(NSPoint from);
  NSRect convertToScreen(NSRect rect) const;
  NSRect convertFromScreen(NSRect rect) const;
  NSRect convertRectToScreen(NSRect rect) const { return convertToScreen(rect); }
  NSPoint convertPointToScreen(NSPoint point) const;
  NSPoint convertPointFromScreen(NSPoint point) const;
  // The screen holding most of the window; none when it lies off every screen.
  std::shared_ptr<NSScreen> screen() const;
  CGFloat backingScaleFactor() const;
  NSPoint mouseLocationOutsideOfEventStream() const;
  NSWindowAnimator animator();

  // Order, key and main. A miniaturised window is not visible; the tabs of a group on
  // screen all are, though only the selected one shows its content.
  bool isVisible() const;
  // The window shows its content: it is the selected tab of its group, or in a frame of
  // its own.
  bool isSelectedTab() const;
  void orderFront(const std::any& sender);
  // Also while the application is not active.
  void orderFrontRegardless();
  void orderBack(const std::any& sender);
  void orderOut(const std::any& sender);
  bool isKeyWindow() const;
  bool isMainWindow() const;
  // By default only a window with a title bar or a resize bar.
  virtual bool canBecomeKeyWindow() const;
  virtual bool canBecomeMain() const;
  // Only a visible window that can become key does; it becomes main too when it can.
  void makeKeyWindow();
  void makeKeyAndOrderFront(const std::any& sender);
  // Makes the window key (the previous key window resigns first) and gives the
  // keyboard back to its first responder; called again on the key window, it only
  // does the latter.
  virtual void becomeKeyWindow();
  virtual void resignKey();
  void makeMain();
  static NSWindow* keyWindow();
  static NSWindow* mainWindow();
  // The windows from their creation until close(), in creation order; popovers and
  // sheets aside.
  static std::vector<std::shared_ptr<NSWindow>> openWindows();
  static const std::vector<NSWindow*>& allWindows();

  // Closing. performClose(_:) beeps for a window without the closable flag, asks the
  // delegate windowShouldClose(_:) and closes when it agrees; close() never asks:
  // it tells the delegate and observers, stops the window's modal session, detaches
  // child windows, orders the window out and leaves the application's window list.
  // A second close() does nothing.
  void performClose(const std::any& sender);
  void close();

  // Miniaturising tells the delegate and observers first, then takes the window (with
  // its tab group and child windows) off screen; ordering it front brings it back.
  void miniaturize(const std::any& sender);
  void deminiaturize(const std::any& sender);
  bool isMiniaturized() const;
  // The miniaturise button's action: beeps for a window without the flag.
  void performMiniaturize(const std::any& sender);
  // Between the screen's visible frame and the frame the user gave the window.
  void zoom(const std::any& sender);
  bool isZoomed() const;
  // The zoom button's action: beeps for a window that cannot be resized.
  void performZoom(const std::any& sender);
  // Enters or leaves full screen (the whole tab group): the style mask holds
  // .fullScreen meanwhile. A window that is not resizable, or whose collection
  // behaviour says .fullScreenNone, does not enter.
  virtual void toggleFullScreen(const std::any& sender);

  // The title bar's buttons: proxies that are not on screen. Each keeps a target and an
  // action (at first this window and performClose:, performMiniaturize:, performZoom:)
  // and sends them on performClick(_:); the frame's close, minimise and maximise
  // requests click them. None for a window without a title bar.
  std::shared_ptr<NSButton> standardWindowButton(NSWindowButton button);

  // Tabs. Every window that allows tabbing is in exactly one group, at first a group
  // of one; a window with .disallowed tabbing, or without a title bar, has none.
  static bool allowsAutomaticWindowTabbing() { return false; }
  const std::string& tabbingIdentifier() const;
  void setTabbingIdentifier(std::string identifier);
  NSWindowTabbingMode tabbingMode() const;
  void setTabbingMode(NSWindowTabbingMode mode);
  std::shared_ptr<NSWindowTabGroup> tabGroup();
  // The group's windows in tab order when it holds two or more; none otherwise.
  std::optional<std::vector<std::shared_ptr<NSWindow>>> tabbedWindows();
  // Moves the window out of its group into this one, right after this window's tab
  // (.below: right before it). It takes the group's frame; the selected tab stays
  // until the window is ordered front.
  void addTabbedWindow(const std::shared_ptr<NSWindow>& window, NSWindowOrderingMode ordered);
  // Moves every visible window with this window's tabbing identifier into this
  // window's group, in the application's window order.
  virtual void mergeAllWindows(const std::any& sender);
  // This tab leaves its group for a frame of its own.
  void moveTabToNewWindow(const std::any& sender);
  void selectNextTab(const std::any& sender);
  void selectPreviousTab(const std::any& sender);
  // Shows or hides the group's tab bar (shown anyway while it holds two or more).
  void toggleTabBar(const std::any& sender);

  // Child windows follow their parent's moves and order.
  void addChildWindow(const std::shared_ptr<NSWindow>& child, NSWindowOrderingMode place);
  void removeChildWindow(const std::shared_ptr<NSWindow>& child);
  std::vector<std::shared_ptr<NSWindow>> childWindows() const;
  std::shared_ptr<NSWindow> parent() const;

  // First responder and the key-view loop
  std::shared_ptr<NSResponder> firstResponder() const;
  bool makeFirstResponder(const std::shared_ptr<NSResponder>& responder);
  std::shared_ptr<NSView> initialFirstResponder() const;
  void setInitialFirstResponder(const std::shared_ptr<NSView>& view);
  void selectNextKeyView(const std::any& sender);
  void selectPreviousKeyView(const std::any& sender);
  void selectKeyViewFollowingView(const std::shared_ptr<NSView>& view);
  void selectKeyViewPrecedingView(const std::shared_ptr<NSView>& view);
  void recalculateKeyViewLoop();
  bool autorecalculatesKeyViewLoop() const;
  void setAutorecalculatesKeyViewLoop(bool on);
  NSSelectionDirection keyViewSelectionDirection() const;
  // The loop as it stands: every view in order, including those never selected.
  std::vector<std::shared_ptr<NSView>> keyViewLoop() const;

  // Dispatches one event: mouse to the hit view (drags and releases to the view that
  // took the press), keys to the first responder, crossings to tracking areas. A
  // press in a window that is not key makes it key first.
  virtual void sendEvent(const NSEvent& event);
  // Tab and Shift-Tab that no view handled move the key view.
  void keyDown(const NSEvent& event) override;
  void cancelOperation(const std::any& sender) override;
  // A press no view handled: a window movable by its background starts a move.
  void mouseDown(const NSEvent& event) override;
  // An explicit next responder, else the window controller.
  std::shared_ptr<NSResponder> nextResponder() const override;
  // The window's own actions: the tab actions need another window or tab, the
  // buttons' actions their flags.
  std::optional<bool> validateMenuItem(NSMenuItem& item) override;

  // Recomputes which tracking areas hold the pointer (after moves, layout, scrolling,
  // showing or hiding) and reports the crossings.
  void updateTrackingAreas();
  // The pointer left the window: every area is exited, at the last point the window saw,
  // or at where the pointer now is (window coordinates) when that is known.
  void pointerLeft();
  void pointerLeft(NSPoint at);

  // A drag over the window, locations in window coordinates: the deepest shown view
  // under the location that registered one of the pasteboard's types gets the
  // destination calls. Each call ends a turn, as an event does.
  NSDragOperation dragMoved(NSDraggingInfo& info);
  void dragExited(NSDraggingInfo& info);
  bool dragDropped(NSDraggingInfo& info);

  // The layout and display pass that runs at the end of each main-queue turn.
  void layoutIfNeeded();
  void setNeedsLayoutPass();
  // The constraint layout of the content view's tree.
  detail::LayoutEngine& layoutEngine() const;

  detail::WindowHost& host() const;

  // The host reports what the user or the desktop did to the window: a move or a
  // resize (the delegate may change the size; the end of a resize is reported after
  // a moment of quiet), activation, the frame's close button, the decorations' size.
  void hostGeometryChanged(NSRect contentRectOnScreen);
  void hostActivated();
  // The frame's buttons (or the desktop's keys for them) click the proxies.
  void hostCloseRequested();
  void hostMiniaturizeChanged(bool miniaturized);
  void hostMaximizeChanged(bool maximized);
  void hostDecorationsChanged(NSEdgeInsets decorations);
  // Whether a frame of the window's own shows the main menu's bar: not for frameless
  // windows, panels, child windows, popovers and sheets.
  bool showsMenuBar() const;
  // The tab bar's close control: performClose(_:) on this window, with a left-mouse
  // release in it as the current event.
  void performCloseFromTab();

protected:
  // Popovers and sheets serve the window they belong to: they are not among the
  // application's windows.
  void setServesAnotherWindow();

private:
  void redisplayAll();
  // `again` asks even when the desktop's active window is this one already (as Qt
  // believes after the window was hidden and shown again); `renew` starts the moment
  // in which activations of other windows count as stale.
  void activateHost(bool again = false, bool renew = true);
  // Asked the desktop for activation a moment ago.
  bool awaitsActivation() const;
  friend class NSWindowTabGroup;
  friend class detail::TabFrame;

  std::shared_ptr<NSWindow> self() const;
  // The group whose frame holds this window: one of two or more tabs, or shown with
  // its tab bar. None for a window in a frame of its own.
  NSWindowTabGroup* framingGroup() const;
  // The windows that move, miniaturise and go full screen together with this one.
  std::vector<NSWindow*> frameMates();
  bool canHoldTabs() const;
  void leaveTabGroup();
  void applyOwnContentRect(NSRect rect, bool fromHost, bool notify);
  // A tab of a group on screen: visible, though only the selected tab shows.
  void showAsTab();
  void setChildrenShown(bool shown);
  void restoreFromMiniaturized();
  // Leaves full screen without telling anyone: the window is leaving its frame.
  void dropFullScreen();
  // How the frame that holds the window stands on the desktop (live only).
  enum class FrameState { normal, minimized, maximized, fullScreen };
  void showFrame(FrameState state);
  NSEdgeInsets decorations() const;
  void clickStandardWindowButton(NSWindowButton button);
  void clickWithSyntheticRelease(const std::function<void()>& click);
  void registerWindowActions();
  // The window's own host takes over again from a dismantled tab frame.
  void standAlone();
  // Where a window stood among the visible ones, another takes (the next tab of a group).
  static void takeOrderPlace(NSWindow& from, NSWindow& to);
  void dispatchMouse(const NSEvent& event);
  void keepQtFocusOnFirstResponder();
  void selectKeyView(const std::shared_ptr<NSView>& from, bool forward, bool includeFrom);
  bool isSelectable(const NSView& view) const;
  void sendCrossing(const std::shared_ptr<NSTrackingArea>& area, bool entered);
  void applyContentRect(NSRect contentRect, bool fromHost);
  void applyWindowFlags();
  void show();
  void hide();
  void resignMain();
  void chooseNewKeyAndMain(bool keyWasHere, bool mainWasHere);
  void moveChildren(CGFloat dx, CGFloat dy);
  void post(const char* name);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};
