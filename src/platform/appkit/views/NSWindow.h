#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSResponder.h"

#include <memory>
#include <string>
#include <vector>

class NSAppearance;
class NSDraggingInfo;
class NSEvent;
class NSTrackingArea;
class NSView;
enum class NSDragOperation : unsigned;
namespace detail {
class DragDestination;
class LayoutEngine;
class WindowHost;
}

enum class NSSelectionDirection { directSelection = 0, selectingNext = 1, selectingPrevious = 2 };

// A window: content view, first responder and the key-view loop, event dispatch
// and tracking-area delivery. Key status is the kit's own state.
class NSWindow : public NSResponder {
public:
  explicit NSWindow(NSRect contentRect);
  ~NSWindow() override;

  std::shared_ptr<NSView> contentView() const { return contentView_; }
  void setContentView(const std::shared_ptr<NSView>& view);
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // Screen coordinates of the content area.
  NSRect frame() const { return frame_; }
  void setFrame(NSRect frame, bool display = true);
  void setContentSize(NSSize size);

  // Appearance: the window's own, else the application's.
  std::shared_ptr<NSAppearance> appearance() const { return appearance_; }
  void setAppearance(std::shared_ptr<NSAppearance> appearance);
  std::shared_ptr<NSAppearance> effectiveAppearance() const;

  bool isVisible() const { return visible_; }
  void orderFront(const std::any& sender);
  void orderOut(const std::any& sender);
  bool isKeyWindow() const;
  virtual bool canBecomeKeyWindow() const { return true; }
  void makeKeyWindow();
  void makeKeyAndOrderFront(const std::any& sender);
  virtual void becomeKeyWindow();
  virtual void resignKey();
  static NSWindow* keyWindow();

  // First responder and the key-view loop
  std::shared_ptr<NSResponder> firstResponder() const;
  bool makeFirstResponder(const std::shared_ptr<NSResponder>& responder);
  std::shared_ptr<NSView> initialFirstResponder() const { return initialFirstResponder_.lock(); }
  void setInitialFirstResponder(const std::shared_ptr<NSView>& view) { initialFirstResponder_ = view; }
  void selectNextKeyView(const std::any& sender);
  void selectPreviousKeyView(const std::any& sender);
  void selectKeyViewFollowingView(const std::shared_ptr<NSView>& view);
  void selectKeyViewPrecedingView(const std::shared_ptr<NSView>& view);
  void recalculateKeyViewLoop();
  bool autorecalculatesKeyViewLoop() const { return autorecalculatesKeyViewLoop_; }
  void setAutorecalculatesKeyViewLoop(bool on) { autorecalculatesKeyViewLoop_ = on; }
  NSSelectionDirection keyViewSelectionDirection() const { return selectionDirection_; }
  // The loop as it stands: every view in order, including those never selected.
  std::vector<std::shared_ptr<NSView>> keyViewLoop() const;

  // Dispatches one event: mouse to the hit view (drags and releases to the view that
  // took the press), keys to the first responder, crossings to tracking areas.
  virtual void sendEvent(const NSEvent& event);
  // Tab and Shift-Tab that no view handled move the key view.
  void keyDown(const NSEvent& event) override;

  // Recomputes which tracking areas hold the pointer (after moves, layout, scrolling,
  // showing or hiding) and reports the crossings.
  void updateTrackingAreas();
  // The pointer left the window: every area is exited.
  void pointerLeft();
  NSPoint mouseLocationOutsideOfEventStream() const { return pointer_; }

  // A drag over the window, locations in window coordinates: the deepest shown view
  // under the location that registered one of the pasteboard's types gets the
  // destination calls. Each call ends a turn, as an event does.
  NSDragOperation dragMoved(NSDraggingInfo& info);
  void dragExited(NSDraggingInfo& info);
  bool dragDropped(NSDraggingInfo& info);

  // The layout and display pass that runs at the end of each main-queue turn.
  void layoutIfNeeded();
  void setNeedsLayoutPass() { needsLayoutPass_ = true; }
  // The constraint layout of the content view's tree.
  detail::LayoutEngine& layoutEngine() const { return *layoutEngine_; }

  detail::WindowHost& host() const { return *host_; }
  static const std::vector<NSWindow*>& allWindows();

private:
  std::shared_ptr<NSWindow> self() const;
  void dispatchMouse(const NSEvent& event);
  void selectKeyView(const std::shared_ptr<NSView>& from, bool forward, bool includeFrom);
  bool isSelectable(const NSView& view) const;
  void sendCrossing(const std::shared_ptr<NSTrackingArea>& area, bool entered);

  std::unique_ptr<detail::WindowHost> host_;
  std::unique_ptr<detail::DragDestination> dragDestination_;
  std::unique_ptr<detail::LayoutEngine> layoutEngine_;
  std::shared_ptr<NSView> contentView_;
  std::string title_;
  std::shared_ptr<NSAppearance> appearance_;
  NSRect frame_;
  bool visible_ = false;
  std::weak_ptr<NSResponder> firstResponder_;
  bool firstResponderIsWindow_ = true;
  std::weak_ptr<NSView> initialFirstResponder_;
  std::weak_ptr<NSView> mouseDownView_;
  bool autorecalculatesKeyViewLoop_ = false;
  NSSelectionDirection selectionDirection_ = NSSelectionDirection::directSelection;
  std::vector<std::weak_ptr<NSView>> keyViewLoop_;
  bool loopBuilt_ = false;
  NSPoint pointer_;
  bool pointerInside_ = false;
  std::vector<std::weak_ptr<NSTrackingArea>> insideAreas_;
  bool needsLayoutPass_ = true;
};
