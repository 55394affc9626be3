#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/appkit/views/NSResponder.h"
#include "platform/foundation/NotificationCenter.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>

class NSEvent;
class NSView;
class NSViewController;
class NSWindow;
namespace detail {
class PopoverWindow;
}

// An edge of a rectangle in its view's own coordinates: maxY is the top of an
// unflipped view and the bottom of a flipped one.
enum class NSRectEdge : unsigned { minX = 0, minY = 1, maxX = 2, maxY = 3 };

// Who closes a popover: application-defined ones close only by code; transient ones
// also on a mouse-down anywhere outside them, on Escape and when the application
// deactivates; semitransient ones on a mouse-down in the window they point into and
// on Escape.
enum class NSPopoverBehavior : long { applicationDefined = 0, transient = 1, semitransient = 2 };

class NSPopover;

// What a popover tells and asks its delegate. Each notification's object is the popover.
class NSPopoverDelegate {
public:
  virtual ~NSPopoverDelegate() = default;

  // Asked before a close by the user or by performClose(_:); close() never asks.
  virtual bool popoverShouldClose(NSPopover&) { return true; }
  virtual void popoverWillShow(const Notification&) {}
  // After the opening animation, when the popover animates.
  virtual void popoverDidShow(const Notification&) {}
  // Sent by every close path.
  virtual void popoverWillClose(const Notification&) {}
  // After the closing animation, when the popover animates.
  virtual void popoverDidClose(const Notification&) {}
};

// A view controller's view in a bubble whose arrow points at a rectangle of another
// view. The bubble is a window of its own, a child of the window it points into: it
// follows that view as it moves (checked at the end of each main-queue turn) and
// closes when the view leaves its window or the window leaves the screen.
//
// The popover opens on the side of the positioning rectangle that the preferred
// edge names when the screen has room for it there, else on the opposite side; the
// arrow points at the middle of that side of the rectangle. A shown popover keeps
// itself alive until it closes, as on the platform, so a caller may drop it.
class NSPopover : public NSResponder {
public:
  using Behavior = NSPopoverBehavior;

  NSPopover();
  ~NSPopover() override;

  Behavior behavior() const { return behavior_; }
  void setBehavior(Behavior behavior) { behavior_ = behavior; }
  // Fades in and out (on the main scheduler's clock); the did-show and did-close
  // calls come when the fade is over.
  bool animates() const { return animates_; }
  void setAnimates(bool animates) { animates_ = animates; }
  std::shared_ptr<NSViewController> contentViewController() const { return contentViewController_; }
  void setContentViewController(const std::shared_ptr<NSViewController>& controller);
  // The size set here, else that of the content controller's view.
  NSSize contentSize() const;
  // Resizes a shown popover about its anchor.
  void setContentSize(NSSize size);
  // In the positioning view's coordinates; NSZeroRect means the view's bounds.
  NSRect positioningRect() const { return positioningRect_; }
  // Moves a shown popover.
  void setPositioningRect(NSRect rect);
  // From show until a close starts.
  bool isShown() const { return shown_; }
  std::shared_ptr<NSPopoverDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NSPopoverDelegate>& delegate) { delegate_ = delegate; }

  // Shows the content pointing at the rectangle of the view (the view's bounds for
  // NSZeroRect); on a shown popover, moves it there. Nothing happens without content
  // or when the view is in no window (both logged).
  void show(NSRect relativeTo, const std::shared_ptr<NSView>& of, NSRectEdge preferredEdge);
  // Closes without asking the delegate.
  void close();
  // Asks the delegate's popoverShouldClose first.
  void performClose(const std::any& sender);

private:
  friend class NSViewController; // a presentation ends when its popover closes

  static void installHooks();
  static bool filterEvent(NSWindow& window, const NSEvent& event);
  // Whether an interaction in the window (a press, a key) closes the popover.
  static bool closesOnInteraction(const NSPopover& popover, const NSWindow& window);
  static void followAnchors();
  static void applicationWillResignActive();

  std::shared_ptr<NSPopover> self();
  // Lays the bubble out against the anchor; mayChangeSide false keeps the side it
  // opened on while it follows a moving anchor.
  void place(bool mayChangeSide);
  void attachTo(const std::shared_ptr<NSWindow>& anchorWindow);
  void detachFromAnchor();
  void finishClosing();
  // The popover's own window or one of its child windows (a nested popover).
  bool holds(const NSWindow& window) const;
  Notification notification(const char* name);

  Behavior behavior_ = Behavior::applicationDefined;
  bool animates_ = true;
  std::shared_ptr<NSViewController> contentViewController_;
  std::optional<NSSize> contentSize_;
  NSRect positioningRect_;
  std::weak_ptr<NSView> positioningView_;
  std::weak_ptr<NSWindow> anchorWindow_;
  std::optional<NotificationCenter::Token> anchorClosing_;
  NSRectEdge preferredEdge_ = NSRectEdge::minX;
  std::weak_ptr<NSPopoverDelegate> delegate_;
  std::shared_ptr<detail::PopoverWindow> window_;
  bool shown_ = false;
  bool closing_ = false;
  unsigned long fadeGeneration_ = 0;
  // Told once the popover has closed; the presentation that made it ends then.
  std::function<void()> onClosed_;
};
