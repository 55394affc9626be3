#include "platform/appkit/views/NSPopover.h"

#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowAnimator.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/PopoverWindow.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

constexpr double fadeDuration = 0.15;

constexpr const char* willShowName = "NSPopoverWillShowNotification";
constexpr const char* didShowName = "NSPopoverDidShowNotification";
constexpr const char* willCloseName = "NSPopoverWillCloseNotification";
constexpr const char* didCloseName = "NSPopoverDidCloseNotification";
// The application's notification, named here because the application lives on a
// floor above the views.
constexpr const char* willResignActiveName = "NSApplicationWillResignActiveNotification";

struct Registry {
  // Shown and closing popovers, oldest first. Holding them keeps a shown popover
  // alive after its caller lets go, as on the platform.
  std::vector<std::shared_ptr<NSPopover>> popovers;
  bool observingDeactivation = false;
};

Registry& registry()
{
  static auto& value = TestHooks::clearedBeforeEachTest(*new Registry, [](Registry& r) {
    auto old = std::move(r.popovers);
    r.popovers.clear();
    r.observingDeactivation = false;
  });
  return value;
}

// What the window system's keys without a key code of the platform's (the modifiers) carry.
constexpr std::uint16_t unknownKeyCode = 0xFFFF;

bool isMouseDown(NSEventType type) { return type == NSEventType::leftMouseDown || type == NSEventType::rightMouseDown; }

} // namespace

NSPopover::NSPopover() = default;

NSPopover::~NSPopover()
{
  if (anchorClosing_)
    NotificationCenter::defaultCenter().removeObserver(*anchorClosing_);
  if (window_)
    if (auto parent = window_->parent())
      parent->removeChildWindow(window_);
}

std::shared_ptr<NSPopover> NSPopover::self()
{
  return std::static_pointer_cast<NSPopover>(shared_from_this());
}

Notification NSPopover::notification(const char* name)
{
  return Notification{name, std::any(self()), dynamic_cast<const void*>(this), {}};
}

void NSPopover::setContentViewController(const std::shared_ptr<NSViewController>& controller)
{
  assertMainThread("NSPopover.setContentViewController");
  contentViewController_ = controller;
  if (shown_ && window_ && controller) {
    window_->setContent(controller->view());
    place(true);
  }
}

NSSize NSPopover::contentSize() const
{
  if (contentSize_)
    return *contentSize_;
  return contentViewController_ ? contentViewController_->view()->frame().size : NSZeroSize;
}

void NSPopover::setContentSize(NSSize size)
{
  contentSize_ = size;
  if (shown_)
    place(false);
}

void NSPopover::setPositioningRect(NSRect rect)
{
  positioningRect_ = rect;
  if (shown_)
    place(true);
}

// Showing

void NSPopover::installHooks()
{
  static bool installed = false;
  if (!installed) {
    installed = true;
    detail::addEventFilter(&NSPopover::filterEvent);
    // After the windows' layout passes, so that anchors stand where they were laid out.
    MainScheduler::main().addTurnEndObserver(&NSPopover::followAnchors);
    // Popovers still up when the application quits go before Qt does.
    if (runContext() == RunContext::live && QCoreApplication::instance())
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        auto left = std::move(registry().popovers);
        registry().popovers.clear();
      });
  }
  if (!registry().observingDeactivation) {
    registry().observingDeactivation = true;
    NotificationCenter::defaultCenter().addObserver(std::string(willResignActiveName), {},
                                                    [](const Notification&) { applicationWillResignActive(); });
  }
}

void NSPopover::show(NSRect relativeTo, const std::shared_ptr<NSView>& of, NSRectEdge preferredEdge)
{
  assertMainThread("NSPopover.show");
  if (!contentViewController_) {
    qWarning("NSPopover: shown without a content view controller; nothing is shown");
    return;
  }
  auto anchorWindow = of ? of->window() : nullptr;
  if (!anchorWindow) {
    qWarning("NSPopover: the positioning view is in no window; nothing is shown");
    return;
  }
  positioningRect_ = relativeTo;
  positioningView_ = of;
  preferredEdge_ = preferredEdge;
  if (shown_) {
    // Shown again: it moves.
    if (anchorWindow_.lock() != anchorWindow)
      attachTo(anchorWindow);
    place(true);
    return;
  }
  auto keep = self();
  installHooks();
  shown_ = true;
  closing_ = false; // shown again while it faded out
  const auto generation = ++fadeGeneration_;
  auto& list = registry().popovers;
  if (std::find(list.begin(), list.end(), keep) == list.end())
    list.push_back(keep);
  if (auto d = delegate())
    d->popoverWillShow(notification(willShowName));
  if (!shown_ || fadeGeneration_ != generation)
    return; // the delegate closed or showed it meanwhile
  if (!window_)
    window_ = make<detail::PopoverWindow>();
  window_->setContent(contentViewController_->view());
  anchorWindow_ = anchorWindow;
  place(true);
  if (animates_ && !window_->isVisible())
    window_->setAlphaValue(0);
  attachTo(anchorWindow);
  // Takes the keyboard only when its content gave a view the first responder.
  if (window_->isVisible() && (window_->firstResponder() != window_ || window_->initialFirstResponder()))
    window_->makeKeyWindow();

  std::weak_ptr<NSPopover> weak = keep;
  auto didShow = [weak, generation] {
    auto popover = weak.lock();
    if (!popover || !popover->shown_ || popover->fadeGeneration_ != generation)
      return;
    if (auto d = popover->delegate())
      d->popoverDidShow(popover->notification(didShowName));
  };
  if (!animates_) {
    window_->setAlphaValue(1);
    didShow();
    return;
  }
  auto window = window_;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(fadeDuration);
        window->animator().setAlphaValue(1);
      },
      didShow);
}

void NSPopover::attachTo(const std::shared_ptr<NSWindow>& anchorWindow)
{
  detachFromAnchor();
  anchorWindow_ = anchorWindow;
  window_->setLevel(anchorWindow->level());
  // A child window: above its parent, ordered in and out with it.
  anchorWindow->addChildWindow(window_, NSWindowOrderingMode::above);
  std::weak_ptr<NSPopover> weak = self();
  anchorClosing_ = NotificationCenter::defaultCenter().addObserver(
      std::string(NSWindow::willCloseNotification), NotificationObject(anchorWindow), [weak](const Notification&) {
        if (auto popover = weak.lock())
          popover->close();
      });
}

void NSPopover::detachFromAnchor()
{
  if (anchorClosing_)
    NotificationCenter::defaultCenter().removeObserver(*anchorClosing_);
  anchorClosing_.reset();
  if (auto old = anchorWindow_.lock(); old && window_)
    old->removeChildWindow(window_);
  anchorWindow_.reset();
}

void NSPopover::place(bool mayChangeSide)
{
  auto view = positioningView_.lock();
  auto anchorWindow = anchorWindow_.lock();
  if (!view || !anchorWindow || !window_)
    return;
  // The bubble looks like what it points at.
  if (auto appearance = view->effectiveAppearance(); appearance != window_->appearance())
    window_->setAppearance(appearance);
  const NSRect rect = positioningRect_ == NSZeroRect ? view->bounds() : positioningRect_;
  const NSRect anchor = anchorWindow->convertToScreen(view->convertTo(rect, nullptr));
  auto screen = NSScreen::holding(anchor);
  if (!screen)
    screen = anchorWindow->screen();
  if (!screen)
    screen = NSScreen::main();
  // Without any screen nothing limits the bubble.
  const NSRect visible = screen ? screen->visibleFrame() : NSRect{-1e7, -1e7, 2e7, 2e7};
  using detail::PopoverLayout::Side;
  const Side preferred =
      mayChangeSide ? detail::PopoverLayout::sideOf(preferredEdge_, view->isFlipped()) : window_->layout().side;
  const auto layout = detail::PopoverLayout::compute(anchor, preferred, contentSize(), visible, mayChangeSide,
                                                     anchorWindow->contentRect(anchorWindow->frame()));
  if (layout.frame == window_->frame() && layout.body == window_->layout().body &&
      layout.side == window_->layout().side && layout.arrowPosition == window_->layout().arrowPosition)
    return;
  window_->apply(layout);
  window_->layoutIfNeeded();
}

void NSPopover::followAnchors()
{
  if (registry().popovers.empty())
    return;
  auto popovers = registry().popovers;
  for (auto& popover : popovers) {
    if (!popover->shown_)
      continue;
    auto view = popover->positioningView_.lock();
    auto anchorWindow = popover->anchorWindow_.lock();
    // The view it points at has gone, or left its window: nothing is left to point at.
    if (!view || !anchorWindow || view->window() != anchorWindow) {
      popover->close();
      continue;
    }
    popover->place(false);
  }
}

// Closing

void NSPopover::performClose(const std::any&)
{
  assertMainThread("NSPopover.performClose");
  if (!shown_)
    return;
  if (auto d = delegate(); d && !d->popoverShouldClose(*this))
    return;
  close();
}

void NSPopover::close()
{
  assertMainThread("NSPopover.close");
  if (!shown_)
    return;
  auto keep = self();
  shown_ = false;
  closing_ = true;
  const auto generation = ++fadeGeneration_;
  if (auto d = delegate())
    d->popoverWillClose(notification(willCloseName));
  if (shown_ || fadeGeneration_ != generation)
    return; // the delegate showed it again
  if (!animates_ || !window_ || !window_->isVisible()) {
    finishClosing();
    return;
  }
  std::weak_ptr<NSPopover> weak = keep;
  auto window = window_;
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext& context) {
        context.setDuration(fadeDuration);
        window->animator().setAlphaValue(0);
      },
      [weak, generation] {
        auto popover = weak.lock();
        if (popover && popover->closing_ && popover->fadeGeneration_ == generation)
          popover->finishClosing();
      });
}

void NSPopover::finishClosing()
{
  auto keep = self();
  closing_ = false;
  if (window_) {
    auto window = window_;
    detachFromAnchor();
    window_.reset();
    window->close();
    if (contentViewController_ && contentViewController_->isViewLoaded()) {
      auto content = contentViewController_->view();
      if (content->window() == window)
        content->removeFromSuperview();
    }
    // Released on a later turn: the event that closed the popover may still be on
    // its way through this window.
    MainScheduler::main().post([window] {});
  } else {
    detachFromAnchor();
  }
  if (auto d = delegate())
    d->popoverDidClose(notification(didCloseName));
  if (auto closed = std::move(onClosed_)) {
    onClosed_ = nullptr;
    closed();
  }
  if (!shown_)
    std::erase(registry().popovers, keep);
}

bool NSPopover::holds(const NSWindow& window) const
{
  for (const NSWindow* w = &window; w;) {
    if (w == window_.get())
      return true;
    auto parent = w->parent();
    w = parent.get();
  }
  return false;
}

bool NSPopover::closesOnInteraction(const NSPopover& popover, const NSWindow& window)
{
  if (!popover.shown_ || popover.behavior_ == Behavior::applicationDefined || popover.holds(window))
    return false;
  return popover.behavior_ != Behavior::semitransient || popover.anchorWindow_.lock().get() == &window;
}

bool NSPopover::filterEvent(NSWindow& window, const NSEvent& event)
{
  if (registry().popovers.empty())
    return false;
  const auto popovers = registry().popovers;
  if (isMouseDown(event.type())) {
    // A press outside closes the transient popovers; the press itself goes on.
    for (auto it = popovers.rbegin(); it != popovers.rend(); ++it)
      if (closesOnInteraction(**it, window))
        (*it)->performClose(std::any());
    return false;
  }
  if (event.type() == NSEventType::keyDown && event.keyCode() != NSKeyCode::escape) {
    // A key typed outside is an interaction outside too (a field the bubble covers may
    // take it): it closes the transient popovers as a press does, and goes on. A
    // modifier held alone, which comes with no character and no key code of the
    // platform's, is no key typed yet.
    const bool modifierAlone = event.characters().empty() && event.keyCode() == unknownKeyCode;
    if (!event.isARepeat() && !modifierAlone)
      for (auto it = popovers.rbegin(); it != popovers.rend(); ++it)
        if (closesOnInteraction(**it, window))
          (*it)->performClose(std::any());
    return false;
  }
  if (event.type() == NSEventType::keyDown && event.keyCode() == NSKeyCode::escape) {
    // Escape closes the frontmost popover that the user may dismiss, in its own
    // window or the one it points into, and goes no further.
    for (auto it = popovers.rbegin(); it != popovers.rend(); ++it) {
      NSPopover& popover = **it;
      if (!popover.shown_ || popover.behavior_ == Behavior::applicationDefined)
        continue;
      if (popover.window_.get() != &window && popover.anchorWindow_.lock().get() != &window)
        continue;
      popover.performClose(std::any());
      return true;
    }
  }
  return false;
}

void NSPopover::applicationWillResignActive()
{
  const auto popovers = registry().popovers;
  for (auto it = popovers.rbegin(); it != popovers.rend(); ++it)
    if ((*it)->shown_ && (*it)->behavior_ == Behavior::transient)
      (*it)->performClose(std::any());
}
