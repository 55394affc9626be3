#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/FocusRing.h"

#include "platform/appkit/graphics/ApplicationAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSMenuItem.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSPanel.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSSound.h"
#include "platform/appkit/views/NSTrackingArea.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowAnimator.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/NSWindowDelegate.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/AppearanceTransition.h"
#include "platform/appkit/views/detail/ApplicationHooks.h"
#include "platform/appkit/views/detail/DragDestination.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/FrameView.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/appkit/views/detail/TabFrame.h"
#include "platform/appkit/views/detail/ViewImpl.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowFaults.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/views/detail/WindowImpl.h"
#include "platform/appkit/views/detail/ShownAsWritten.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/NSException.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TestHooks.h"

#include <QApplication>
#include <QDebug>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

// Every living window in creation order.
std::vector<NSWindow*>& windows()
{
  static auto* list = new std::vector<NSWindow*>;
  return *list;
}

// Visible windows, front to back: where key and main go when their window leaves.
std::vector<NSWindow*>& frontToBack()
{
  static auto* list = new std::vector<NSWindow*>;
  return *list;
}

NSWindow*& keyWindowSlot()
{
  static NSWindow* key = nullptr;
  return key;
}

NSWindow*& mainWindowSlot()
{
  static NSWindow* main = nullptr;
  return main;
}

bool isLiving(NSWindow* window) { return std::find(windows().begin(), windows().end(), window) != windows().end(); }

// Layout and display run once per turn, before Qt can paint.
void installLayoutPass()
{
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  MainScheduler::main().addTurnEndObserver([] {
    auto all = windows();
    for (NSWindow* window : all)
      if (isLiving(window)) {
        window->layoutIfNeeded();
        window->host().shapeIfNeeded();
      }
  });
}

// A change of the application's effective appearance reaches the views of every
// window, then every window repaints.
void followApplicationAppearance()
{
  static ApplicationAppearance::Observation* observation = nullptr;
  if (observation)
    return;
  observation = new ApplicationAppearance::Observation(ApplicationAppearance::observeEffectiveAppearance([] {
    auto all = windows();
    for (NSWindow* window : all)
      if (isLiving(window))
        window->setAppearance(window->appearance()); // delivers the change to its views
  }));
}

void collectViews(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<NSView>>& out)
{
  out.push_back(view);
  for (const auto& subview : view->subviews())
    collectViews(subview, out);
}

// Appends the view and then each subview's whole subtree, the subviews in reading order
// within their parent: top to bottom, then leading to trailing, ties by tree order. A
// group's controls stay together, so a list lying over other views, or a scroll view's
// rows below its scroller, does not mix with its neighbours.
void collectInReadingOrder(const std::shared_ptr<NSView>& view, std::vector<std::shared_ptr<NSView>>& out)
{
  out.push_back(view);
  const auto& subviews = view->subviews();
  if (subviews.empty())
    return;
  const bool flipped = view->isFlipped();
  const bool rightToLeft = view->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirection::rightToLeft;
  std::vector<std::pair<NSRect, std::size_t>> placed;
  placed.reserve(subviews.size());
  for (std::size_t i = 0; i < subviews.size(); ++i)
    placed.push_back({subviews[i]->frame(), i});
  std::stable_sort(placed.begin(), placed.end(), [flipped, rightToLeft](const auto& a, const auto& b) {
    const CGFloat topA = flipped ? -a.first.minY() : a.first.maxY();
    const CGFloat topB = flipped ? -b.first.minY() : b.first.maxY();
    if (topA != topB)
      return topA > topB;
    if (rightToLeft ? a.first.maxX() != b.first.maxX() : a.first.minX() != b.first.minX())
      return rightToLeft ? a.first.maxX() > b.first.maxX() : a.first.minX() < b.first.minX();
    return a.second < b.second;
  });
  for (const auto& [frame, index] : placed)
    collectInReadingOrder(subviews[index], out);
}

bool isMouseDown(NSEventType type)
{
  return type == NSEventType::leftMouseDown || type == NSEventType::rightMouseDown ||
         type == NSEventType::otherMouseDown;
}

bool isMouseUp(NSEventType type)
{
  return type == NSEventType::leftMouseUp || type == NSEventType::rightMouseUp || type == NSEventType::otherMouseUp;
}

const NSWindowStyleMask standardStyle = NSWindowStyleMask::titled | NSWindowStyleMask::closable |
                                        NSWindowStyleMask::miniaturizable | NSWindowStyleMask::resizable;

CGFloat primaryHeight() { return NSPlatformSettings::shared().primaryScreenHeight(); }

// A user's resize counts as ended after this much quiet.
constexpr double liveResizeQuiet = 0.3;

} // namespace

NSWindow::NSWindow(NSRect contentRect) : NSWindow(contentRect, standardStyle) {}

NSWindow::NSWindow(NSRect contentRect, NSWindowStyleMask styleMask, NSBackingStoreType, bool)
    : impl_(std::make_unique<Impl>())
{
  impl_->styleMask = styleMask;
  impl_->contentRect = contentRect;
  assertMainThread("NSWindow");
  installLayoutPass();
  followApplicationAppearance();
  impl_->host = std::make_unique<detail::WindowHost>(*this);
  impl_->dragDestination = std::make_unique<detail::DragDestination>(*this);
  impl_->layoutEngine = std::make_unique<detail::LayoutEngine>();
  impl_->host->setContentGeometry(detail::Geometry::pixelRect(detail::Geometry::qtScreenRect(contentRect, primaryHeight())));
  windows().push_back(this);
  impl_->frameView = std::make_shared<detail::FrameView>(*this, NSRect{NSZeroPoint, contentRect.size});
  impl_->frameView->impl_->widget->setParent(&impl_->host->contentArea());
  impl_->frameView->placeWidget();
  impl_->frameView->impl_->widget->show();
  impl_->frameView->setWindowRecursively(this);
  applyWindowFlags();
  setContentView(std::make_shared<NSView>(NSRect{NSZeroPoint, contentRect.size}));
  impl_->lastScreen = screen();
  registerWindowActions();
}

void NSWindow::registerWindowActions()
{
  addAction("performClose:", &NSWindow::performClose);
  addAction("performMiniaturize:", &NSWindow::performMiniaturize);
  addAction("performZoom:", &NSWindow::performZoom);
  addAction("miniaturize:", &NSWindow::miniaturize);
  addAction("zoom:", &NSWindow::zoom);
  addAction("toggleFullScreen:", &NSWindow::toggleFullScreen);
  addAction("mergeAllWindows:", &NSWindow::mergeAllWindows);
  addAction("moveTabToNewWindow:", &NSWindow::moveTabToNewWindow);
  addAction("selectNextTab:", &NSWindow::selectNextTab);
  addAction("selectPreviousTab:", &NSWindow::selectPreviousTab);
  addAction("toggleTabBar:", &NSWindow::toggleTabBar);
}

NSWindow::NSWindow(const std::shared_ptr<NSViewController>& contentViewController)
    : NSWindow(NSRect{NSZeroPoint, contentViewController ? contentViewController->view()->frame().size : NSZeroSize},
               standardStyle)
{
  setContentViewController(contentViewController);
}

NSWindow::~NSWindow()
{
  impl_->layoutEngine->setRoot(nullptr);
  if (impl_->tabGroup)
    impl_->tabGroup->forget(*this);
  std::erase(windows(), this);
  std::erase(frontToBack(), this);
  if (keyWindowSlot() == this)
    keyWindowSlot() = nullptr;
  if (mainWindowSlot() == this)
    mainWindowSlot() = nullptr;
  // The views may outlive the window; their widgets must not die with the host.
  detail::ViewWidget::detach(*impl_->frameView->impl_->widget);
  impl_->frameView->setWindowRecursively(nullptr);
}

const std::vector<NSWindow*>& NSWindow::allWindows() { return windows(); }

std::vector<std::shared_ptr<NSWindow>> NSWindow::openWindows()
{
  std::vector<std::shared_ptr<NSWindow>> result;
  for (NSWindow* window : windows())
    if (!window->impl_->closed && !window->impl_->servesAnotherWindow)
      if (auto shared = window->self())
        result.push_back(shared);
  return result;
}

std::shared_ptr<NSWindow> NSWindow::self() const
{
  return std::static_pointer_cast<NSWindow>(std::const_pointer_cast<NSObject>(weak_from_this().lock()));
}

void NSWindow::post(const char* name)
{
  NotificationCenter::defaultCenter().post(name, NotificationObject(std::any(self()), this));
}

// Content

void NSWindow::setContentView(const std::shared_ptr<NSView>& view)
{
  assertMainThread("NSWindow::setContentView");
  if (view == impl_->contentView)
    return;
  impl_->layoutEngine->setRoot(nullptr);
  if (impl_->contentView)
    impl_->contentView->removeFromSuperview();
  impl_->contentView = view;
  if (!view)
    return;
  view->removeFromSuperview();
  view->setFrame(impl_->frameView->bounds());
  view->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::height});
  impl_->frameView->addSubview(view);
  impl_->layoutEngine->setRoot(view.get());
  impl_->loopBuilt = false;
  impl_->needsLayoutPass = true;
}

void NSWindow::setContentViewController(const std::shared_ptr<NSViewController>& controller)
{
  assertMainThread("NSWindow::setContentViewController");
  if (controller == impl_->contentViewController)
    return;
  impl_->contentViewController = controller;
  if (!controller)
    return;
  auto view = controller->view();
  const NSSize size = view->frame().size;
  if (size.width > 0 && size.height > 0 && size != impl_->contentRect.size)
    setContentSize(size);
  setContentView(view);
}

// Look

void NSWindow::setTitle(std::string title)
{
  impl_->title = std::move(title);
  impl_->host->setWindowTitle(detail::ShownAsWritten::windowTitle(impl_->title));
  if (auto group = framingGroup())
    group->frame()->showSelected();
}

void NSWindow::setTitleVisibility(NSWindowTitleVisibility visibility)
{
  impl_->titleVisibility = visibility;
  applyWindowFlags();
}

void NSWindow::setTitlebarAppearsTransparent(bool transparent)
{
  impl_->titlebarTransparent = transparent;
  applyWindowFlags();
}

void NSWindow::setStyleMask(NSWindowStyleMask mask)
{
  // Only entering and leaving full screen change that flag.
  mask.remove(NSWindowStyleMask::fullScreen);
  if (impl_->styleMask.contains(NSWindowStyleMask::fullScreen))
    mask.insert(NSWindowStyleMask::fullScreen);
  impl_->styleMask = mask;
  applyWindowFlags();
  if (isKeyWindow() && !canBecomeKeyWindow())
    resignKey();
}

bool NSWindow::showsMenuBar() const
{
  return !isFrameless() && !impl_->servesAnotherWindow && impl_->parent.expired() && !dynamic_cast<const NSPanel*>(this);
}

bool NSWindow::isFrameless() const
{
  if (!impl_->styleMask.contains(NSWindowStyleMask::titled))
    return true;
  return impl_->titleVisibility == NSWindowTitleVisibility::hidden && impl_->titlebarTransparent &&
         impl_->styleMask.contains(NSWindowStyleMask::fullSizeContentView);
}

void NSWindow::applyWindowFlags()
{
  detail::WindowHost::Style style;
  style.frameless = isFrameless();
  style.closable = impl_->styleMask.contains(NSWindowStyleMask::closable);
  style.miniaturizable = impl_->styleMask.contains(NSWindowStyleMask::miniaturizable);
  style.resizable = impl_->styleMask.contains(NSWindowStyleMask::resizable);
  style.staysOnTop = impl_->level >= NSWindowLevel::floating;
  style.child = !impl_->parent.expired();
  style.translucent = impl_->backgroundColor && impl_->backgroundColor->alphaComponent() < 1;
  style.closeButton = style.frameless && style.closable && impl_->styleMask.contains(NSWindowStyleMask::titled);
  // Popovers and sheets draw their own edge; a full-screen window has none.
  style.edged = style.frameless && impl_->hasShadow && !impl_->servesAnotherWindow &&
                !impl_->styleMask.contains(NSWindowStyleMask::fullScreen);
  if (auto group = framingGroup()) {
    group->frame()->showSelected();
    return;
  }
  const bool reshown = impl_->host->applyStyle(style);
  impl_->host->applySizeLimits(impl_->contentRect.size, style.resizable, impl_->minSize, impl_->maxSize);
  impl_->host->refreshMenuBar();
  if (impl_->visible && !impl_->miniaturized && runContext() == RunContext::live)
    impl_->host->show(); // Qt hides a window whose flags change
  // Hidden and shown again, it lost the desktop's activation: the key window asks again.
  if (reshown && isKeyWindow())
    activateHost(true);
}

std::shared_ptr<NSColor> NSWindow::backgroundColor() const
{
  return impl_->backgroundColor ? impl_->backgroundColor : NSColor::windowBackgroundColor();
}

void NSWindow::setBackgroundColor(std::shared_ptr<NSColor> color)
{
  impl_->backgroundColor = std::move(color);
  applyWindowFlags();
  impl_->frameView->setNeedsDisplay(true);
}

void NSWindow::setAlphaValue(CGFloat alpha)
{
  impl_->alphaValue = std::clamp(alpha, 0.0, 1.0);
  impl_->host->setWindowOpacity(impl_->alphaValue);
}

void NSWindow::setLevel(NSWindowLevel level)
{
  impl_->level = level;
  applyWindowFlags();
}

void NSWindow::setMinSize(NSSize size)
{
  impl_->minSize = size;
  applyWindowFlags();
}

void NSWindow::setMaxSize(NSSize size)
{
  impl_->maxSize = size;
  applyWindowFlags();
}

void NSWindow::setAppearance(std::shared_ptr<NSAppearance> appearance)
{
  assertMainThread("NSWindow::setAppearance");
  impl_->appearance = std::move(appearance);
  impl_->frameView->deliverAppearanceChange(nullptr);
  impl_->host->update();
  if (auto group = framingGroup())
    group->frame()->bar().update(); // its colours follow the selected tab's appearance
}

std::shared_ptr<NSAppearance> NSWindow::effectiveAppearance() const
{
  return impl_->appearance ? impl_->appearance : ApplicationAppearance::effectiveAppearance();
}

// Geometry

NSRect NSWindow::frame() const { return frameRect(impl_->contentRect); }

NSEdgeInsets NSWindow::decorations() const
{
  NSEdgeInsets result = impl_->decorations;
  // The tab bar and the menu bar sit above the content, inside the frame.
  if (auto group = framingGroup())
    result.top += detail::TabBar::height + group->frame()->menuBarHeight();
  else
    result.top += impl_->host->menuBarHeight();
  return result;
}

NSRect NSWindow::contentRect(NSRect frameRect) const
{
  const NSEdgeInsets d = decorations();
  return {frameRect.minX() + d.left, frameRect.minY() + d.bottom, frameRect.width() - d.left - d.right,
          frameRect.height() - d.top - d.bottom};
}

NSRect NSWindow::frameRect(NSRect contentRect) const
{
  const NSEdgeInsets d = decorations();
  return {contentRect.minX() - d.left, contentRect.minY() - d.bottom, contentRect.width() + d.left + d.right,
          contentRect.height() + d.top + d.bottom};
}

void NSWindow::setFrame(NSRect frame, bool) { applyContentRect(contentRect(frame), false); }

void NSWindow::setFrame(NSRect frame, bool display, bool animate)
{
  if (animate)
    animator().setFrame(frame);
  else
    setFrame(frame, display);
}

void NSWindow::setFrameOrigin(NSPoint origin) { setFrame({origin, frame().size}); }

void NSWindow::setFrameTopLeftPoint(NSPoint point)
{
  const NSRect f = frame();
  setFrame({point.x, point.y - f.height(), f.width(), f.height()});
}

void NSWindow::setContentSize(NSSize size)
{
  // The top edge stays where it is.
  applyContentRect({impl_->contentRect.minX(), impl_->contentRect.maxY() - size.height, size.width, size.height}, false);
}

void NSWindow::applyContentRect(NSRect rect, bool fromHost)
{
  // The tabs of a group share its frame; only the selected one reports the change.
  if (auto group = framingGroup()) {
    group->applyContentRect(rect, fromHost);
    return;
  }
  applyOwnContentRect(rect, fromHost, true);
}

void NSWindow::applyOwnContentRect(NSRect rect, bool fromHost, bool notify)
{
  const NSRect old = impl_->contentRect;
  if (rect == old)
    return;
  impl_->contentRect = rect;
  if (!fromHost) {
    impl_->host->applySizeLimits(rect.size, impl_->styleMask.contains(NSWindowStyleMask::resizable), impl_->minSize, impl_->maxSize);
    impl_->host->setContentGeometry(detail::Geometry::pixelRect(detail::Geometry::qtScreenRect(rect, primaryHeight())));
  }
  if (rect.size != old.size) {
    impl_->frameView->setFrame({NSZeroPoint, rect.size});
    // The content view always fills the content area, whatever its own mask says.
    if (impl_->contentView)
      impl_->contentView->setFrame({NSZeroPoint, rect.size});
    impl_->needsLayoutPass = true;
    if (notify) {
      if (auto d = delegate())
        d->windowDidResize(*this);
      post(didResizeNotification);
    }
  }
  if (rect.origin != old.origin || rect.maxY() != old.maxY()) {
    moveChildren(rect.minX() - old.minX(), rect.maxY() - old.maxY());
    if (notify) {
      if (auto d = delegate())
        d->windowDidMove(*this);
      post(didMoveNotification);
    }
  }
  if (auto now = screen(); now != impl_->lastScreen.lock()) {
    impl_->lastScreen = now;
    if (notify) {
      if (auto d = delegate())
        d->windowDidChangeScreen(*this);
      post(didChangeScreenNotification);
    }
  }
}

void NSWindow::center()
{
  auto target = screen();
  if (!target)
    target = NSScreen::main();
  if (!target)
    return;
  const NSRect visible = target->visibleFrame();
  const NSRect f = frame();
  // A third of the free space above, two thirds below, on whole points.
  setFrameOrigin({std::round(visible.minX() + (visible.width() - f.width()) / 2),
                  std::round(visible.minY() + (visible.height() - f.height()) * 2 / 3)});
}

NSPoint NSWindow::cascadeTopLeft(NSPoint from)
{
  constexpr CGFloat step = 20;
  if (from != NSZeroPoint)
    setFrameTopLeftPoint(from);
  const NSRect f = frame();
  return {f.minX() + step, f.maxY() - step};
}

NSRect NSWindow::convertToScreen(NSRect rect) const { return rect.offsetBy(impl_->contentRect.minX(), impl_->contentRect.minY()); }

NSRect NSWindow::convertFromScreen(NSRect rect) const
{
  return rect.offsetBy(-impl_->contentRect.minX(), -impl_->contentRect.minY());
}

NSPoint NSWindow::convertPointToScreen(NSPoint point) const
{
  return {point.x + impl_->contentRect.minX(), point.y + impl_->contentRect.minY()};
}

NSPoint NSWindow::convertPointFromScreen(NSPoint point) const
{
  return {point.x - impl_->contentRect.minX(), point.y - impl_->contentRect.minY()};
}

std::shared_ptr<NSScreen> NSWindow::screen() const { return NSScreen::holding(frame()); }

CGFloat NSWindow::backingScaleFactor() const
{
  if (auto own = screen())
    return own->backingScaleFactor();
  auto screens = NSScreen::screens();
  return screens.empty() ? 1 : screens.front()->backingScaleFactor();
}

NSWindowAnimator NSWindow::animator() { return NSWindowAnimator(self()); }

void NSWindow::moveChildren(CGFloat dx, CGFloat dy)
{
  for (auto& child : childWindows()) {
    const NSRect f = child->frame();
    child->setFrameOrigin({f.minX() + dx, f.minY() + dy});
  }
}

// What the user or the desktop did

void NSWindow::hostGeometryChanged(NSRect contentRectOnScreen)
{
  NSRect rect = contentRectOnScreen;
  if (rect.size != impl_->contentRect.size) {
    if (auto d = delegate(); d && d->respondsTo("windowWillResize:toSize:")) {
      const NSSize wanted = d->windowWillResize(*this, rect.size);
      if (wanted != rect.size) {
        // Keep the top edge, as the user dragged the others.
        rect = {rect.minX(), rect.maxY() - wanted.height, wanted.width, wanted.height};
        const QRect geometry = detail::Geometry::pixelRect(detail::Geometry::qtScreenRect(rect, primaryHeight()));
        if (auto group = framingGroup())
          group->frame()->setContentGeometry(geometry);
        else
          impl_->host->setContentGeometry(geometry);
      }
    }
    const auto generation = ++impl_->liveResizeGeneration;
    std::weak_ptr<NSWindow> weakSelf = self();
    MainScheduler::main().schedule(liveResizeQuiet, [weakSelf, generation] {
      auto window = weakSelf.lock();
      if (!window || window->impl_->liveResizeGeneration != generation)
        return;
      if (auto d = window->delegate())
        d->windowDidEndLiveResize(*window);
      window->post(didEndLiveResizeNotification);
    });
  }
  applyContentRect(rect, true);
}

void NSWindow::hostDecorationsChanged(NSEdgeInsets decorations)
{
  // A frameless window has none. What the desktop may still report comes from the frame
  // it had before its title bar went (a popup is shown framed, then made bare), and would
  // move the content away from where it was placed by that frame's size.
  if (isFrameless())
    decorations = {};
  const bool first = !impl_->decorationsKnown;
  impl_->decorationsKnown = true;
  if (decorations == impl_->decorations)
    return;
  // The frame placed before the desktop had framed the window was reckoned without its
  // decorations: that frame stands, and the content makes room for them.
  const NSRect placed = frame();
  impl_->decorations = decorations;
  if (first && !framingGroup())
    applyOwnContentRect(contentRect(placed), false, true);
}

void NSWindow::standAlone()
{
  impl_->host->setContentGeometry(detail::Geometry::pixelRect(detail::Geometry::qtScreenRect(impl_->contentRect, primaryHeight())));
  applyWindowFlags();
  if (impl_->visible && !impl_->miniaturized && runContext() == RunContext::live) {
    if (impl_->styleMask.contains(NSWindowStyleMask::fullScreen))
      impl_->host->showFullScreen();
    else
      impl_->host->show();
    impl_->host->raise();
    if (isKeyWindow())
      impl_->host->activateWindow();
  }
}

void NSWindow::hostActivated()
{
  if (!isVisible())
    return;
  if (NSModalSession::blocks(*this)) {
    // The desktop activated a window that a modal session blocks (a click on it, or
    // the window manager's pick after another window went): the session's window
    // takes the keyboard back, and this one does not become key.
    if (auto modal = NSModalSession::modalWindow(); modal && modal->isVisible() && !NSModalSession::blocks(*modal))
      modal->activateHost();
    return;
  }
  // A window that has just been given the keyboard may hear the desktop give it back
  // to the window it came from a moment later: the desktop still answers the frames it
  // hid and showed again while the window was built. That late answer is stale, and
  // would close a popup that has just opened: the key window asks again instead.
  if (NSWindow* key = keyWindowSlot(); key && key != this && key->awaitsActivation()) {
    key->activateHost(true, false);
    return;
  }
  if (!isKeyWindow())
    makeKeyWindow();
}

bool NSWindow::awaitsActivation() const
{
  constexpr auto patience = std::chrono::milliseconds(500);
  return isVisible() && impl_->activationAsked &&
         std::chrono::steady_clock::now() - *impl_->activationAsked < patience;
}

// Asks the desktop to activate the window's frame, unless it is the active one already:
// a request for the active window would come back as one more activation.
void NSWindow::activateHost(bool again, bool renew)
{
  if (runContext() != RunContext::live)
    return;
  QWidget* top = impl_->host->QWidget::window();
  // A panel of the kit that has the keyboard (File > Open's, the print panel), or is being
  // given it, keeps it: the window still comes forward in the application, under the
  // panel, which asks again in case this window's request came first.
  if (QWidget* panel = detail::shownKitPanel(); panel && panel != top && detail::kitPanelHoldsTheKeys(*panel)) {
    if (panel != QApplication::activeWindow())
      panel->activateWindow();
    return;
  }
  if (again || QApplication::activeWindow() != top) {
    if (renew)
      impl_->activationAsked = std::chrono::steady_clock::now();
    top->activateWindow();
  }
}

void NSWindow::hostCloseRequested()
{
  clickWithSyntheticRelease([this] { clickStandardWindowButton(NSWindowButton::closeButton); });
}

void NSWindow::performCloseFromTab()
{
  clickWithSyntheticRelease([this] { performClose(self()); });
}

void NSWindow::hostMiniaturizeChanged(bool miniaturized)
{
  if (miniaturized == impl_->miniaturized)
    return;
  if (!miniaturized) {
    // Brought back from the desktop's task list.
    deminiaturize(std::any());
    return;
  }
  clickWithSyntheticRelease([this] { clickStandardWindowButton(NSWindowButton::miniaturizeButton); });
  // The button's action may do something else; the frame then comes back.
  if (!impl_->miniaturized)
    showFrame(impl_->zoomed ? FrameState::maximized : FrameState::normal);
}

void NSWindow::hostMaximizeChanged(bool maximized)
{
  if (maximized == impl_->zoomed || impl_->styleMask.contains(NSWindowStyleMask::fullScreen))
    return;
  clickWithSyntheticRelease([this] { clickStandardWindowButton(NSWindowButton::zoomButton); });
  if (impl_->zoomed != maximized)
    showFrame(impl_->zoomed ? FrameState::maximized : FrameState::normal);
}

void NSWindow::clickWithSyntheticRelease(const std::function<void()>& click)
{
  auto window = self();
  const NSEvent release = NSEvent::mouseEvent(NSEventType::leftMouseUp, impl_->pointer, NSEventModifierFlags{},
                                              MainScheduler::main().now(), window, 1);
  const NSEvent* outer = NSEvent::currentEvent();
  detail::setCurrentEvent(&release);
  {
    struct Restore {
      const NSEvent* outer;
      ~Restore() { detail::setCurrentEvent(outer); }
    } restore{outer};
    click();
  }
  if (!outer)
    MainScheduler::main().endTurn();
}

// Order, key and main

void NSWindow::show()
{
  if (auto group = framingGroup()) {
    group->showAll();
    return;
  }
  if (impl_->visible)
    return;
  // Controllers hear that their views appear around the window's ordering in.
  detail::AppearanceTransition transition(*impl_->frameView, nullptr, this, true);
  impl_->visible = true;
  if (impl_->closed) {
    // Shown again after close(): back among the application's windows, after those
    // already there.
    impl_->closed = false;
    std::erase(windows(), this);
    windows().push_back(this);
  }
  impl_->host->refreshMenuBar();
  if (runContext() == RunContext::live) {
    impl_->host->show();
    impl_->host->raise();
  }
  impl_->needsLayoutPass = true;
  transition.finish();
  for (auto& child : childWindows())
    if (!child->impl_->visible)
      child->orderFront(std::any());
}

void NSWindow::hide()
{
  if (!impl_->visible)
    return;
  impl_->miniaturized = false;
  detail::AppearanceTransition transition(*impl_->frameView, this, nullptr, true);
  for (auto& child : childWindows())
    child->orderOut(std::any());
  impl_->visible = false;
  impl_->host->hide();
  NSModalSession::windowDidHide(*this);
  pointerLeft();
  std::erase(frontToBack(), this);
  const bool wasKey = isKeyWindow();
  const bool wasMain = isMainWindow();
  if (wasKey)
    resignKey();
  if (wasMain)
    resignMain();
  transition.finish();
  chooseNewKeyAndMain(wasKey, wasMain);
}

void NSWindow::orderFront(const std::any&)
{
  assertMainThread("NSWindow::orderFront");
  if (impl_->miniaturized)
    restoreFromMiniaturized();
  // Ordering a tab front selects it.
  if (auto group = framingGroup())
    group->select(*this);
  show();
  std::erase(frontToBack(), this);
  frontToBack().insert(frontToBack().begin(), this);
  if (runContext() == RunContext::live) {
    if (auto group = framingGroup())
      group->frame()->raise();
    else
      impl_->host->raise();
  }
}

void NSWindow::orderFrontRegardless() { orderFront(std::any()); }

void NSWindow::orderBack(const std::any&)
{
  assertMainThread("NSWindow::orderBack");
  if (impl_->miniaturized)
    restoreFromMiniaturized();
  show();
  std::erase(frontToBack(), this);
  frontToBack().push_back(this);
  if (runContext() == RunContext::live)
    impl_->host->lower();
}

void NSWindow::orderOut(const std::any&)
{
  assertMainThread("NSWindow::orderOut");
  // Ordering a tab out removes it from its group.
  leaveTabGroup();
  hide();
}

void NSWindow::takeOrderPlace(NSWindow& from, NSWindow& to)
{
  auto& order = frontToBack();
  auto at = std::find(order.begin(), order.end(), &from);
  if (at == order.end())
    return;
  std::erase(order, &to);
  at = std::find(order.begin(), order.end(), &from);
  order.insert(at, &to);
}

void NSWindow::chooseNewKeyAndMain(bool keyWasHere, bool mainWasHere)
{
  auto order = frontToBack();
  // Of a tab group only the selected tab can take over.
  auto candidate = [this](NSWindow* window) {
    auto group = window->framingGroup();
    return window != this && window->isVisible() && (!group || group->selected_ == window);
  };
  if (keyWasHere && !keyWindowSlot())
    for (NSWindow* window : order)
      if (candidate(window) && window->canBecomeKeyWindow()) {
        window->makeKeyWindow();
        break;
      }
  if (mainWasHere && !mainWindowSlot())
    for (NSWindow* window : order)
      if (candidate(window) && window->canBecomeMain()) {
        window->makeMain();
        break;
      }
}

bool NSWindow::isKeyWindow() const { return keyWindowSlot() == this; }

bool NSWindow::isMainWindow() const { return mainWindowSlot() == this; }

NSWindow* NSWindow::keyWindow() { return keyWindowSlot(); }

NSWindow* NSWindow::mainWindow() { return mainWindowSlot(); }

bool NSWindow::canBecomeKeyWindow() const
{
  return impl_->styleMask.contains(NSWindowStyleMask::titled) || impl_->styleMask.contains(NSWindowStyleMask::resizable);
}

bool NSWindow::canBecomeMain() const
{
  return impl_->styleMask.contains(NSWindowStyleMask::titled) || impl_->styleMask.contains(NSWindowStyleMask::resizable);
}

void NSWindow::makeKeyWindow()
{
  assertMainThread("NSWindow::makeKeyWindow");
  if (!isVisible() || !canBecomeKeyWindow() || isKeyWindow() || !isSelectedTab() || NSModalSession::blocks(*this))
    return;
  becomeKeyWindow();
}

void NSWindow::makeKeyAndOrderFront(const std::any& sender)
{
  if (detail::WindowFaults::takeArmed(detail::WindowFaults::Call::makeKeyAndOrderFront))
    throw NSException(NSInternalInconsistencyException, "makeKeyAndOrderFront failed (armed by a test)");
  orderFront(sender);
  makeKeyWindow();
}

void NSWindow::becomeKeyWindow()
{
  if (!isKeyWindow()) {
    NSWindow* previous = keyWindowSlot();
    if (previous) {
      // The previous key window resigns before this one becomes key.
      previous->resignKey();
      if (keyWindowSlot() && keyWindowSlot() != this)
        keyWindowSlot() = nullptr;
    }
    keyWindowSlot() = this;
    redisplayAll();
    if (auto d = delegate())
      d->windowDidBecomeKey(*this);
    post(didBecomeKeyNotification);
    if (canBecomeMain())
      makeMain();
  }
  activateHost();
  auto first = std::dynamic_pointer_cast<NSView>(firstResponder());
  if (first)
    first->impl_->widget->setFocus(Qt::OtherFocusReason);
  else if (auto initial = initialFirstResponder(); initial && impl_->firstResponderIsWindow)
    makeFirstResponder(initial);
}

// Focus rings and selection colours follow the key status, so everything repaints.
void NSWindow::redisplayAll()
{
  if (auto first = std::dynamic_pointer_cast<NSView>(firstResponder()))
    first->noteFocusRingMaskChanged();
  std::vector<NSView*> pending;
  if (auto root = contentView())
    pending.push_back(root.get());
  while (!pending.empty()) {
    NSView* view = pending.back();
    pending.pop_back();
    view->setNeedsDisplay(true);
    for (const auto& subview : view->subviews())
      pending.push_back(subview.get());
  }
}

void NSWindow::resignKey()
{
  if (keyWindowSlot() != this)
    return;
  keyWindowSlot() = nullptr;
  redisplayAll();
  if (auto d = delegate())
    d->windowDidResignKey(*this);
  post(didResignKeyNotification);
}

void NSWindow::makeMain()
{
  assertMainThread("NSWindow::makeMain");
  if (!isVisible() || !canBecomeMain() || isMainWindow() || !isSelectedTab())
    return;
  if (NSWindow* previous = mainWindowSlot())
    previous->resignMain();
  mainWindowSlot() = this;
  if (auto d = delegate())
    d->windowDidBecomeMain(*this);
  post(didBecomeMainNotification);
}

void NSWindow::resignMain()
{
  if (mainWindowSlot() != this)
    return;
  mainWindowSlot() = nullptr;
  if (auto d = delegate())
    d->windowDidResignMain(*this);
  post(didResignMainNotification);
}

// Closing

void NSWindow::performClose(const std::any&)
{
  assertMainThread("NSWindow::performClose");
  if (impl_->closed)
    return;
  if (!impl_->styleMask.contains(NSWindowStyleMask::closable)) {
    NSSound::beep();
    return;
  }
  if (auto d = delegate(); d && d->respondsTo("windowShouldClose:") && !d->windowShouldClose(*this))
    return;
  close();
}

void NSWindow::close()
{
  assertMainThread("NSWindow::close");
  if (impl_->closed)
    return;
  if (detail::WindowFaults::takeArmed(detail::WindowFaults::Call::close))
    throw NSException(NSInternalInconsistencyException, "close failed (armed by a test)");
  impl_->closed = true;
  auto keep = self(); // a delegate may drop the last reference meanwhile
  if (auto d = delegate())
    d->windowWillClose(*this);
  post(willCloseNotification);
  NSModalSession::windowWillClose(*this);
  if (auto parent = impl_->parent.lock())
    parent->removeChildWindow(keep);
  // Its tab goes; the next one is selected before the window leaves the screen.
  leaveTabGroup();
  dropFullScreen();
  hide(); // orders the child windows out too
  for (auto& child : childWindows())
    removeChildWindow(child);
  if (const auto& closed = detail::ApplicationHooks::windowDidClose())
    closed(*this);
}

// Tabs

bool NSWindow::canHoldTabs() const
{
  return impl_->tabbingMode != NSWindowTabbingMode::disallowed && impl_->styleMask.contains(NSWindowStyleMask::titled);
}

NSWindowTabGroup* NSWindow::framingGroup() const { return impl_->tabGroup && impl_->tabGroup->frame_ ? impl_->tabGroup.get() : nullptr; }

bool NSWindow::isSelectedTab() const
{
  auto group = framingGroup();
  return !group || group->selected_ == this;
}

std::vector<NSWindow*> NSWindow::frameMates()
{
  if (auto group = framingGroup())
    return group->windows_;
  return {this};
}

void NSWindow::showFrame(FrameState state)
{
  if (runContext() != RunContext::live)
    return;
  QWidget* top = framingGroup() ? static_cast<QWidget*>(framingGroup()->frame()) : impl_->host.get();
  switch (state) {
  case FrameState::normal:
    top->showNormal();
    break;
  case FrameState::minimized:
    top->showMinimized();
    break;
  case FrameState::maximized:
    top->showMaximized();
    break;
  case FrameState::fullScreen:
    top->showFullScreen();
    break;
  }
}

std::shared_ptr<NSWindowTabGroup> NSWindow::tabGroup()
{
  assertMainThread("NSWindow.tabGroup");
  if (impl_->tabGroup && (impl_->tabGroup->windows_.size() >= 2 || impl_->tabGroup->frame_))
    return impl_->tabGroup;
  if (!canHoldTabs())
    return nullptr;
  if (!impl_->tabGroup)
    impl_->tabGroup = std::make_shared<NSWindowTabGroup>(*this);
  return impl_->tabGroup;
}

std::optional<std::vector<std::shared_ptr<NSWindow>>> NSWindow::tabbedWindows()
{
  auto group = tabGroup();
  if (!group || group->windows_.size() < 2)
    return std::nullopt;
  return group->windows();
}

void NSWindow::setTabbingMode(NSWindowTabbingMode mode)
{
  impl_->tabbingMode = mode;
  if (mode != NSWindowTabbingMode::disallowed)
    return;
  const bool wasFramed = framingGroup() != nullptr;
  leaveTabGroup();
  impl_->tabGroup.reset();
  if (wasFramed)
    standAlone();
}

void NSWindow::addTabbedWindow(const std::shared_ptr<NSWindow>& window, NSWindowOrderingMode ordered)
{
  assertMainThread("NSWindow.addTabbedWindow");
  if (!window || window.get() == this || !window->canHoldTabs())
    return;
  auto group = tabGroup();
  if (!group)
    return;
  const std::size_t at = group->indexOf(*this) + (ordered == NSWindowOrderingMode::below ? 0 : 1);
  group->insert(*window, at);
}

void NSWindow::mergeAllWindows(const std::any&)
{
  assertMainThread("NSWindow.mergeAllWindows");
  auto group = tabGroup();
  if (!group)
    return;
  for (const auto& window : openWindows())
    if (window.get() != this && window->isVisible() && window->canHoldTabs() && !window->parent() &&
        window->impl_->tabbingIdentifier == impl_->tabbingIdentifier && window->impl_->tabGroup != group)
      group->insert(*window, group->windows_.size());
}

void NSWindow::moveTabToNewWindow(const std::any& sender)
{
  assertMainThread("NSWindow.moveTabToNewWindow");
  auto group = framingGroup();
  if (!group || group->windows_.size() < 2)
    return;
  const NSRect groupFrame = frame();
  leaveTabGroup();
  // A frame of its own of the group's size, a little below and to the right of it.
  constexpr CGFloat offset = 20;
  applyOwnContentRect(contentRect(groupFrame.offsetBy(offset, -offset)), false, true);
  standAlone();
  makeKeyAndOrderFront(sender);
}

void NSWindow::selectNextTab(const std::any& sender)
{
  auto group = framingGroup();
  if (!group || group->windows_.size() < 2)
    return;
  const std::size_t at = group->indexOf(*group->selected_);
  group->windows_[(at + 1) % group->windows_.size()]->makeKeyAndOrderFront(sender);
}

void NSWindow::selectPreviousTab(const std::any& sender)
{
  auto group = framingGroup();
  if (!group || group->windows_.size() < 2)
    return;
  const std::size_t n = group->windows_.size();
  const std::size_t at = group->indexOf(*group->selected_);
  group->windows_[(at + n - 1) % n]->makeKeyAndOrderFront(sender);
}

void NSWindow::toggleTabBar(const std::any&)
{
  auto group = tabGroup();
  if (!group || group->windows_.size() >= 2)
    return;
  group->tabBarShownByUser_ = !group->tabBarShownByUser_;
  group->updateFrame();
}

void NSWindow::leaveTabGroup()
{
  if (!impl_->tabGroup || (impl_->tabGroup->windows_.size() < 2 && !impl_->tabGroup->frame_))
    return;
  auto group = impl_->tabGroup;
  group->remove(*this);
  // The group stays in full screen without this window.
  dropFullScreen();
}

void NSWindow::showAsTab()
{
  if (impl_->visible)
    return;
  detail::AppearanceTransition transition(*impl_->frameView, nullptr, this, true);
  impl_->visible = true;
  impl_->closed = false;
  impl_->needsLayoutPass = true;
  if (std::find(frontToBack().begin(), frontToBack().end(), this) == frontToBack().end())
    frontToBack().push_back(this);
  transition.finish();
}

void NSWindow::setChildrenShown(bool shown)
{
  for (auto& child : childWindows()) {
    if (shown && !child->impl_->visible)
      child->orderFront(std::any());
    else if (!shown && child->impl_->visible)
      child->orderOut(std::any());
  }
}

// Miniaturising, zooming, full screen

void NSWindow::miniaturize(const std::any&)
{
  assertMainThread("NSWindow.miniaturize");
  if (impl_->miniaturized || !impl_->visible)
    return;
  auto keep = self();
  const auto mates = frameMates();
  bool keyHere = false;
  bool mainHere = false;
  for (NSWindow* mate : mates) {
    keyHere = keyHere || mate->isKeyWindow();
    mainHere = mainHere || mate->isMainWindow();
  }
  if (auto d = delegate())
    d->windowWillMiniaturize(*this);
  post(willMiniaturizeNotification);
  for (NSWindow* mate : mates) {
    mate->setChildrenShown(false);
    mate->impl_->miniaturized = true;
    mate->resignKey();
    mate->resignMain();
    mate->pointerLeft();
  }
  showFrame(FrameState::minimized);
  chooseNewKeyAndMain(keyHere, mainHere);
}

void NSWindow::restoreFromMiniaturized()
{
  for (NSWindow* mate : frameMates())
    mate->impl_->miniaturized = false;
  if (impl_->styleMask.contains(NSWindowStyleMask::fullScreen))
    showFrame(FrameState::fullScreen);
  else
    showFrame(impl_->zoomed ? FrameState::maximized : FrameState::normal);
  auto group = framingGroup();
  (group ? group->selected_ : this)->setChildrenShown(true);
}

void NSWindow::deminiaturize(const std::any& sender)
{
  assertMainThread("NSWindow.deminiaturize");
  if (!impl_->miniaturized)
    return;
  restoreFromMiniaturized();
  makeKeyAndOrderFront(sender);
}

void NSWindow::performMiniaturize(const std::any& sender)
{
  if (!impl_->styleMask.contains(NSWindowStyleMask::miniaturizable)) {
    NSSound::beep();
    return;
  }
  miniaturize(sender);
}

void NSWindow::zoom(const std::any&)
{
  assertMainThread("NSWindow.zoom");
  if (!impl_->styleMask.contains(NSWindowStyleMask::resizable) || impl_->styleMask.contains(NSWindowStyleMask::fullScreen))
    return;
  const bool zooming = !impl_->zoomed;
  NSRect target = impl_->unzoomedFrame;
  if (zooming) {
    auto on = screen() ? screen() : NSScreen::main();
    if (!on)
      return;
    impl_->unzoomedFrame = frame();
    target = on->visibleFrame();
  }
  for (NSWindow* mate : frameMates()) {
    mate->impl_->zoomed = zooming;
    mate->impl_->unzoomedFrame = impl_->unzoomedFrame;
  }
  showFrame(zooming ? FrameState::maximized : FrameState::normal);
  setFrame(target, true);
}

void NSWindow::performZoom(const std::any& sender)
{
  if (!impl_->styleMask.contains(NSWindowStyleMask::resizable)) {
    NSSound::beep();
    return;
  }
  zoom(sender);
}

void NSWindow::toggleFullScreen(const std::any&)
{
  assertMainThread("NSWindow.toggleFullScreen");
  auto keep = self();
  const auto mates = frameMates();
  if (!impl_->styleMask.contains(NSWindowStyleMask::fullScreen)) {
    if (!isVisible() || !impl_->styleMask.contains(NSWindowStyleMask::resizable) ||
        impl_->collectionBehavior.contains(NSWindowCollectionBehavior::fullScreenNone))
      return;
    auto on = screen() ? screen() : NSScreen::main();
    if (!on)
      return;
    const auto proposed = NSApplicationPresentationOptions::fullScreen |
                          NSApplicationPresentationOptions::autoHideMenuBar |
                          NSApplicationPresentationOptions::autoHideDock;
    if (auto d = delegate(); d && d->respondsTo("window:willUseFullScreenPresentationOptions:")) {
      const auto answer = d->window(*this, proposed);
      qInfo("Full-screen presentation options %lu asked for; the desktop offers none", answer.rawValue);
    }
    const NSRect before = frame();
    for (NSWindow* mate : mates) {
      mate->impl_->frameBeforeFullScreen = before;
      mate->impl_->decorationsBeforeFullScreen = mate->impl_->decorations;
      mate->impl_->styleMask.insert(NSWindowStyleMask::fullScreen);
      mate->impl_->decorations = {};
    }
    showFrame(FrameState::fullScreen);
    applyContentRect(contentRect(on->frame()), false);
    if (auto d = delegate())
      d->windowDidEnterFullScreen(*this);
    post(didEnterFullScreenNotification);
    return;
  }
  for (NSWindow* mate : mates) {
    mate->impl_->styleMask.remove(NSWindowStyleMask::fullScreen);
    mate->impl_->decorations = mate->impl_->decorationsBeforeFullScreen;
  }
  showFrame(impl_->zoomed ? FrameState::maximized : FrameState::normal);
  setFrame(impl_->frameBeforeFullScreen, true);
  if (auto d = delegate())
    d->windowDidExitFullScreen(*this);
  post(didExitFullScreenNotification);
}

void NSWindow::dropFullScreen()
{
  if (!impl_->styleMask.contains(NSWindowStyleMask::fullScreen))
    return;
  impl_->styleMask.remove(NSWindowStyleMask::fullScreen);
  impl_->decorations = impl_->decorationsBeforeFullScreen;
  if (runContext() == RunContext::live && !framingGroup())
    impl_->host->setWindowState(Qt::WindowNoState);
  applyOwnContentRect(contentRect(impl_->frameBeforeFullScreen), false, false);
}

std::optional<bool> NSWindow::validateMenuItem(NSMenuItem& item)
{
  const std::string& action = item.action();
  auto group = framingGroup();
  const bool severalTabs = group && group->windows_.size() >= 2;
  if (action == "mergeAllWindows:") {
    auto own = tabGroup();
    if (!own)
      return false;
    for (const auto& window : openWindows())
      if (window.get() != this && window->isVisible() && window->canHoldTabs() && !window->parent() &&
          window->impl_->tabbingIdentifier == impl_->tabbingIdentifier && window->impl_->tabGroup != own)
        return true;
    return false;
  }
  if (action == "moveTabToNewWindow:" || action == "selectNextTab:" || action == "selectPreviousTab:")
    return severalTabs;
  if (action == "toggleTabBar:")
    return canHoldTabs() && !severalTabs;
  if (action == "performClose:")
    return impl_->styleMask.contains(NSWindowStyleMask::closable);
  if (action == "performMiniaturize:")
    return impl_->styleMask.contains(NSWindowStyleMask::miniaturizable);
  if (action == "performZoom:")
    return impl_->styleMask.contains(NSWindowStyleMask::resizable);
  if (action == "toggleFullScreen:") {
    // The item says what choosing it does, as the desktop's own full-screen item does.
    const bool fullScreen = impl_->styleMask.contains(NSWindowStyleMask::fullScreen);
    item.setTitle(fullScreen ? "Exit Full Screen" : "Enter Full Screen");
    return impl_->styleMask.contains(NSWindowStyleMask::resizable) &&
           !impl_->collectionBehavior.contains(NSWindowCollectionBehavior::fullScreenNone);
  }
  return NSResponder::validateMenuItem(item);
}

// Child windows

void NSWindow::addChildWindow(const std::shared_ptr<NSWindow>& child, NSWindowOrderingMode)
{
  assertMainThread("NSWindow::addChildWindow");
  if (!child || child.get() == this)
    return;
  if (auto old = child->impl_->parent.lock())
    old->removeChildWindow(child);
  impl_->children.push_back(child);
  child->impl_->parent = self();
  child->applyWindowFlags();
  child->impl_->host->setTransientParent(impl_->host.get());
  // A background tab's child windows wait for their tab.
  if (isVisible() && isSelectedTab())
    child->orderFront(std::any());
}

void NSWindow::removeChildWindow(const std::shared_ptr<NSWindow>& child)
{
  if (!child)
    return;
  const auto before = impl_->children.size();
  std::erase_if(impl_->children, [&](const std::weak_ptr<NSWindow>& w) { return w.expired() || w.lock() == child; });
  if (impl_->children.size() == before || child->impl_->parent.lock().get() != this)
    return;
  child->impl_->parent.reset();
  child->impl_->host->setTransientParent(nullptr);
  child->applyWindowFlags();
}

std::vector<std::shared_ptr<NSWindow>> NSWindow::childWindows() const
{
  std::vector<std::shared_ptr<NSWindow>> result;
  for (const auto& weakChild : impl_->children)
    if (auto child = weakChild.lock())
      result.push_back(child);
  return result;
}

std::shared_ptr<NSResponder> NSWindow::nextResponder() const
{
  if (auto explicitNext = NSResponder::nextResponder())
    return explicitNext;
  return std::static_pointer_cast<NSResponder>(windowController());
}

// First responder

std::shared_ptr<NSResponder> NSWindow::firstResponder() const
{
  // A view is first responder only while it is in this window (one that refused to
  // resign on its way out, or whose tree was replaced, is not).
  if (!impl_->firstResponderIsWindow)
    if (auto first = impl_->firstResponder.lock()) {
      auto* view = dynamic_cast<const NSView*>(first.get());
      if (!view || view->impl_->window == this)
        return first;
    }
  return self();
}

namespace {
// Counts the first-responder choices made, so that a choice can tell whether another
// was made inside it. Main thread only.
unsigned responderChoices = 0;
} // namespace

bool NSWindow::makeFirstResponder(const std::shared_ptr<NSResponder>& responder)
{
  assertMainThread("NSWindow::makeFirstResponder");
  auto current = firstResponder();
  if (responder == current)
    return true;
  if (current && current.get() != this && !current->resignFirstResponder())
    return false;
  // The responder is first while it takes the focus, as on the platform: one that
  // hands the focus on meanwhile (a table to its row's item, a text field to its
  // editor) resigns it through that nested choice, which stands.
  impl_->firstResponder.reset();
  impl_->firstResponderIsWindow = true;
  const auto choice = responderChoices;
  if (responder && responder.get() != this) {
    if (!responder->acceptsFirstResponder()) {
      impl_->host->setFocus(Qt::OtherFocusReason);
      return false;
    }
    impl_->firstResponder = responder;
    impl_->firstResponderIsWindow = false;
    const bool accepted = responder->becomeFirstResponder();
    if (responderChoices != choice) {
      if (auto previous = std::dynamic_pointer_cast<NSView>(current))
        previous->noteFocusRingMaskChanged();
      return accepted;
    }
    if (!accepted) {
      impl_->firstResponder.reset();
      impl_->firstResponderIsWindow = true;
      impl_->host->setFocus(Qt::OtherFocusReason);
      return false;
    }
  }
  ++responderChoices;
  // Focus rings follow the change once it is made.
  if (auto previous = std::dynamic_pointer_cast<NSView>(current))
    previous->noteFocusRingMaskChanged();
  if (auto view = std::dynamic_pointer_cast<NSView>(firstResponder())) {
    view->noteFocusRingMaskChanged();
    view->impl_->widget->setFocus(Qt::OtherFocusReason);
  } else {
    impl_->host->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

// Key-view loop

void NSWindow::recalculateKeyViewLoop()
{
  std::vector<std::shared_ptr<NSView>> views;
  if (impl_->contentView)
    collectInReadingOrder(impl_->contentView, views);
  impl_->keyViewLoop.clear();
  // The content view itself is not a key view.
  for (std::size_t i = 1; i < views.size(); ++i)
    impl_->keyViewLoop.push_back(views[i]);
  impl_->loopBuilt = true;
}

std::vector<std::shared_ptr<NSView>> NSWindow::keyViewLoop() const
{
  std::vector<std::shared_ptr<NSView>> result;
  for (const auto& weakView : impl_->keyViewLoop)
    if (auto view = weakView.lock())
      result.push_back(view);
  return result;
}

bool NSWindow::isSelectable(const NSView& view) const
{
  if (view.impl_->window != this || !view.canBecomeKeyView())
    return false;
  return NSPlatformSettings::shared().isFullKeyboardAccessEnabled() || view.takesFocusOnClick();
}

void NSWindow::selectKeyView(const std::shared_ptr<NSView>& from, bool forward, bool includeFrom)
{
  recalculateKeyViewLoop();
  auto loop = keyViewLoop();
  if (loop.empty())
    return;
  auto computed = [&](const std::shared_ptr<NSView>& view) -> std::shared_ptr<NSView> {
    auto at = std::find(loop.begin(), loop.end(), view);
    if (at == loop.end())
      return forward ? loop.front() : loop.back();
    if (forward)
      return ++at == loop.end() ? loop.front() : *at;
    return at == loop.begin() ? loop.back() : *--at;
  };
  std::vector<const NSView*> passed;
  const auto wasPassed = [&](const std::shared_ptr<NSView>& view) {
    return std::find(passed.begin(), passed.end(), view.get()) != passed.end();
  };
  // Explicit links set by code take precedence over the computed order. A link back to a
  // view already passed would walk in a circle (links and the computed order can disagree
  // on which of two views comes first): the walk goes on in the computed order instead.
  auto step = [&](const std::shared_ptr<NSView>& view) -> std::shared_ptr<NSView> {
    if (view) {
      passed.push_back(view.get());
      if (auto linked = forward ? view->nextKeyView() : view->previousKeyView(); linked && !wasPassed(linked))
        return linked;
    }
    auto next = computed(view);
    for (std::size_t i = 0; next && next != from && wasPassed(next) && i < loop.size(); ++i)
      next = computed(next);
    return next;
  };
  const auto choose = [&](const std::shared_ptr<NSView>& view) {
    impl_->selectionDirection = forward ? NSSelectionDirection::selectingNext : NSSelectionDirection::selectingPrevious;
    makeFirstResponder(view);
    impl_->selectionDirection = NSSelectionDirection::directSelection;
  };
  // The first choice in a window that has none yet (as it opens) goes to a view that
  // takes the keys only so that its text can be selected only when the walk finds no
  // other; later walks stop at such views in their turn.
  const bool firstChoice = firstResponder().get() == this;
  std::shared_ptr<NSView> lastResort;
  std::shared_ptr<NSView> candidate = includeFrom && from ? from : step(from);
  for (std::size_t tries = 0; candidate && tries <= loop.size() * 2; ++tries) {
    if (isSelectable(*candidate)) {
      if (!firstChoice || !candidate->takesKeysOnlyToSelect()) {
        choose(candidate);
        return;
      }
      if (candidate == lastResort)
        break; // round the whole loop
      if (!lastResort)
        lastResort = candidate;
    }
    candidate = step(candidate);
  }
  if (lastResort)
    choose(lastResort);
}

void NSWindow::selectNextKeyView(const std::any&)
{
  selectKeyView(std::dynamic_pointer_cast<NSView>(firstResponder()), true, false);
}

void NSWindow::selectPreviousKeyView(const std::any&)
{
  selectKeyView(std::dynamic_pointer_cast<NSView>(firstResponder()), false, false);
}

void NSWindow::selectKeyViewFollowingView(const std::shared_ptr<NSView>& view) { selectKeyView(view, true, false); }

void NSWindow::selectKeyViewPrecedingView(const std::shared_ptr<NSView>& view) { selectKeyView(view, false, false); }

// Events

namespace {
// A click that leaves the focus where it was hides the ring until a key is pressed.
void hideRingByPointer(NSWindow& window, bool hidden)
{
  if (!detail::FocusRing::setHiddenByPointer(window, hidden))
    return;
  if (auto first = std::dynamic_pointer_cast<NSView>(window.firstResponder()))
    first->noteFocusRingMaskChanged();
}
} // namespace

void NSWindow::sendEvent(const NSEvent& event)
{
  switch (event.type()) {
  case NSEventType::keyDown:
    hideRingByPointer(*this, false);
    firstResponder()->keyDown(event);
    break;
  case NSEventType::keyUp:
    firstResponder()->keyUp(event);
    break;
  case NSEventType::mouseMoved:
    impl_->pointer = event.locationInWindow();
    impl_->pointerInside = true;
    updateTrackingAreas();
    break;
  case NSEventType::scrollWheel:
    impl_->pointer = event.locationInWindow();
    if (impl_->contentView)
      if (NSView* hit = impl_->contentView->hitTest(impl_->pointer))
        hit->scrollWheel(event);
    updateTrackingAreas();
    break;
  case NSEventType::magnify:
    if (impl_->contentView)
      if (NSView* hit = impl_->contentView->hitTest(event.locationInWindow()))
        hit->magnify(event);
    break;
  default:
    if (isMouseDown(event.type()) && impl_->visible && !isKeyWindow())
      makeKeyAndOrderFront(std::any());
    dispatchMouse(event);
    // Once the button is up, so that no widget of the ring comes or goes under a pressed pointer.
    if (isMouseUp(event.type()) && std::exchange(impl_->pressKeptFocus, false))
      hideRingByPointer(*this, true);
    break;
  }
}

// Drags

namespace {
// Like an event, a drag step is over by the time layout and display run.
struct DragTurn {
  explicit DragTurn(const char* name) { assertMainThread(name); }
  ~DragTurn()
  {
    if (!NSEvent::currentEvent())
      MainScheduler::main().endTurn();
  }
};
} // namespace

NSDragOperation NSWindow::dragMoved(NSDraggingInfo& info)
{
  DragTurn turn("NSWindow::dragMoved");
  return impl_->dragDestination->moved(info);
}

void NSWindow::dragExited(NSDraggingInfo& info)
{
  DragTurn turn("NSWindow::dragExited");
  impl_->dragDestination->exited(info);
}

bool NSWindow::dragDropped(NSDraggingInfo& info)
{
  DragTurn turn("NSWindow::dragDropped");
  return impl_->dragDestination->dropped(info);
}

void NSWindow::dispatchMouse(const NSEvent& event)
{
  impl_->pointer = event.locationInWindow();
  std::shared_ptr<NSView> target;
  if (isMouseDown(event.type())) {
    NSView* hit = impl_->contentView ? impl_->contentView->hitTest(impl_->pointer) : nullptr;
    target = hit ? std::static_pointer_cast<NSView>(hit->shared_from_this()) : nullptr;
    // The hidden title bar's strip moves the window as the bar would, over whatever plain
    // view lies there (a view that draws the bar swallows the press).
    if (event.type() == NSEventType::leftMouseDown && runContext() == RunContext::live &&
        pressMovesWindow(impl_->pointer)) {
      impl_->mouseDownView.reset();
      if (QWindow* handle = impl_->host->QWidget::window()->windowHandle())
        handle->startSystemMove();
      updateTrackingAreas();
      return;
    }
    // A Control-click on a view with a context menu shows the menu instead.
    if (target && event.type() == NSEventType::leftMouseDown &&
        event.modifierFlags().contains(NSEventModifierFlags::control))
      if (auto menu = target->menuForEvent(event)) {
        impl_->mouseDownView.reset();
        NSMenu::popUpContextMenu(menu, event, target);
        updateTrackingAreas();
        return;
      }
    impl_->mouseDownView = target;
    if (target && target->takesFocusOnClick() && target->acceptsFirstResponder()) {
      makeFirstResponder(target);
      hideRingByPointer(*this, false);
    } else {
      impl_->pressKeptFocus = true;
      keepQtFocusOnFirstResponder();
    }
  } else {
    target = impl_->mouseDownView.lock();
  }
  if (target) {
    switch (event.type()) {
    case NSEventType::leftMouseDown:
      target->mouseDown(event);
      break;
    case NSEventType::leftMouseUp:
      target->mouseUp(event);
      break;
    case NSEventType::leftMouseDragged:
      target->mouseDragged(event);
      break;
    case NSEventType::rightMouseDown:
      target->rightMouseDown(event);
      break;
    case NSEventType::rightMouseUp:
      target->rightMouseUp(event);
      break;
    case NSEventType::rightMouseDragged:
      target->rightMouseDragged(event);
      break;
    case NSEventType::otherMouseDown:
      target->otherMouseDown(event);
      break;
    case NSEventType::otherMouseUp:
      target->otherMouseUp(event);
      break;
    case NSEventType::otherMouseDragged:
      target->otherMouseDragged(event);
      break;
    default:
      break;
    }
  } else if (event.type() == NSEventType::leftMouseDown) {
    mouseDown(event);
  }
  if (isMouseUp(event.type()))
    impl_->mouseDownView.reset();
  updateTrackingAreas();
}

// Qt focuses the widget a click lands on. A click that leaves the first responder as it
// is (a button that takes no focus) gives the focus back to it, so that a native widget
// such as the reader's page goes on taking the keys.
void NSWindow::keepQtFocusOnFirstResponder()
{
  auto view = std::dynamic_pointer_cast<NSView>(firstResponder());
  if (!view || !view->impl_->widget)
    return;
  QWidget& widget = *view->impl_->widget;
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != widget.window() || widget.hasFocus() || widget.isAncestorOf(focus))
    return;
  widget.setFocus(Qt::OtherFocusReason);
}

void NSWindow::keyDown(const NSEvent& event)
{
  if (event.keyCode() == NSKeyCode::tab) {
    if (event.modifierFlags().contains(NSEventModifierFlags::shift))
      selectPreviousKeyView(self());
    else
      selectNextKeyView(self());
    return;
  }
  if (impl_->contentView && !impl_->contentView->isHidden() && impl_->contentView->performKeyEquivalent(event))
    return;
  if (event.keyCode() == NSKeyCode::escape && impl_->styleMask.contains(NSWindowStyleMask::fullScreen)) {
    cancelOperation(self());
    return;
  }
  NSResponder::keyDown(event);
}

// An Escape nothing before the window took leaves full screen.
void NSWindow::cancelOperation(const std::any& sender)
{
  if (impl_->styleMask.contains(NSWindowStyleMask::fullScreen)) {
    toggleFullScreen(sender);
    return;
  }
  NSResponder::cancelOperation(sender);
}

bool NSWindow::pressMovesWindow(NSPoint point) const
{
  // The height of the title bar that a titled window hides over its content.
  constexpr CGFloat hiddenTitlebarHeight = 28;
  if (!impl_->movable || !isFrameless() || !impl_->styleMask.contains(NSWindowStyleMask::titled) ||
      point.y < impl_->contentRect.height() - hiddenTitlebarHeight || point.y > impl_->contentRect.height())
    return false;
  if (!impl_->contentView)
    return true;
  for (const NSView* view = impl_->contentView->hitTest(point); view; view = view->superview().get())
    if (!view->mouseDownCanMoveWindow())
      return false;
  return true;
}

void NSWindow::mouseDown(const NSEvent& event)
{
  // A press that no view took, in a window movable by its background or in the strip of
  // its hidden title bar.
  if ((impl_->movableByBackground || pressMovesWindow(event.locationInWindow())) && impl_->movable &&
      runContext() == RunContext::live) {
    if (QWindow* handle = impl_->host->QWidget::window()->windowHandle())
      handle->startSystemMove();
    return;
  }
  NSResponder::mouseDown(event);
}

// Tracking areas

void NSWindow::sendCrossing(const std::shared_ptr<NSTrackingArea>& area, bool entered)
{
  auto owner = area->owner();
  if (!owner)
    return;
  const NSEvent crossing = NSEvent::enterExitEvent(entered ? NSEventType::mouseEntered : NSEventType::mouseExited,
                                                   impl_->pointer, MainScheduler::main().now(), self(), area);
  if (entered)
    owner->mouseEntered(crossing);
  else
    owner->mouseExited(crossing);
}

void NSWindow::updateTrackingAreas()
{
  std::vector<std::shared_ptr<NSView>> views;
  if (impl_->contentView)
    collectViews(impl_->contentView, views);
  std::vector<std::shared_ptr<NSTrackingArea>> inside;
  std::vector<std::shared_ptr<NSTrackingArea>> moved;
  auto wasInside = [this](const std::shared_ptr<NSTrackingArea>& area) {
    return std::any_of(impl_->insideAreas.begin(), impl_->insideAreas.end(), [&](const auto& w) { return w.lock() == area; });
  };
  // While a button is held only areas enabled during drags follow the pointer; the
  // others report what changed once it is released.
  const bool dragging = !impl_->mouseDownView.expired();
  // Visible rectangles as visibleRect() works them out, from the superview's, but each
  // view's once a pass: the views with areas share most of their ancestors.
  std::unordered_map<const NSView*, NSRect> visibleRects;
  std::function<NSRect(const NSView&)> visibleRectOf = [&](const NSView& view) {
    if (const auto found = visibleRects.find(&view); found != visibleRects.end())
      return found->second;
    NSRect visible = view.bounds();
    if (const auto superview = view.superview())
      visible = visible.intersection(view.convertFrom(visibleRectOf(*superview), superview.get()));
    visibleRects.emplace(&view, visible);
    return visible;
  };
  for (const auto& view : views) {
    // Most views have no areas: the pointer is converted only for those that do.
    if (view->trackingAreas().empty() || view->isHiddenOrHasHiddenAncestor())
      continue;
    const NSPoint local = view->convertFrom(impl_->pointer, nullptr);
    for (const auto& area : view->trackingAreas()) {
      if (!area->seen_) {
        // A new area that assumes the pointer inside reports its first exit.
        area->seen_ = true;
        if (area->options().contains(NSTrackingAreaOptions::assumeInside) && !wasInside(area))
          impl_->insideAreas.push_back(area);
      }
      // The view and its ancestors are shown: nothing hidden empties the rectangle.
      const NSRect rect = area->options().contains(NSTrackingAreaOptions::inVisibleRect) ? visibleRectOf(*view)
                                                                                          : area->rect();
      bool in = impl_->pointerInside && rect.contains(local);
      if (dragging && !area->options().contains(NSTrackingAreaOptions::enabledDuringMouseDrag))
        in = wasInside(area);
      if (in) {
        inside.push_back(area);
        if (area->options().contains(NSTrackingAreaOptions::mouseMoved))
          moved.push_back(area);
      }
    }
  }
  std::vector<std::shared_ptr<NSTrackingArea>> exited;
  for (const auto& weakArea : impl_->insideAreas)
    if (auto area = weakArea.lock(); area && std::find(inside.begin(), inside.end(), area) == inside.end())
      exited.push_back(area);
  std::vector<std::shared_ptr<NSTrackingArea>> entered;
  for (const auto& area : inside)
    if (!wasInside(area))
      entered.push_back(area);
  impl_->insideAreas.assign(inside.begin(), inside.end());
  for (const auto& area : exited)
    if (area->options().contains(NSTrackingAreaOptions::mouseEnteredAndExited))
      sendCrossing(area, false);
  for (const auto& area : entered)
    if (area->options().contains(NSTrackingAreaOptions::mouseEnteredAndExited))
      sendCrossing(area, true);
  const NSEvent* current = NSEvent::currentEvent();
  if (current && current->type() == NSEventType::mouseMoved)
    for (const auto& area : moved)
      if (auto owner = area->owner())
        owner->mouseMoved(*current);
}

void NSWindow::pointerLeft()
{
  impl_->pointerInside = false;
  updateTrackingAreas();
}

void NSWindow::pointerLeft(NSPoint at)
{
  impl_->pointer = at;
  pointerLeft();
}

void NSWindow::layoutIfNeeded()
{
  if (!impl_->needsLayoutPass || !impl_->contentView)
    return;
  impl_->layoutEngine->runPass();
  impl_->needsLayoutPass = false;
  if (impl_->autorecalculatesKeyViewLoop || !impl_->loopBuilt)
    recalculateKeyViewLoop();
  updateTrackingAreas();
  impl_->host->noteContentChanged();
}

// Accessors

std::shared_ptr<NSView> NSWindow::contentView() const
{
  return impl_->contentView;
}

std::shared_ptr<NSViewController> NSWindow::contentViewController() const
{
  return impl_->contentViewController;
}

std::shared_ptr<NSWindowController> NSWindow::windowController() const
{
  return impl_->windowController.lock();
}

void NSWindow::setWindowController(const std::shared_ptr<NSWindowController>& controller)
{
  impl_->windowController = controller;
}

std::shared_ptr<NSWindowDelegate> NSWindow::delegate() const
{
  return impl_->delegate.lock();
}

void NSWindow::setDelegate(const std::shared_ptr<NSWindowDelegate>& delegate)
{
  impl_->delegate = delegate;
}

const std::string& NSWindow::title() const
{
  return impl_->title;
}

NSWindowTitleVisibility NSWindow::titleVisibility() const
{
  return impl_->titleVisibility;
}

bool NSWindow::titlebarAppearsTransparent() const
{
  return impl_->titlebarTransparent;
}

NSWindowStyleMask NSWindow::styleMask() const
{
  return impl_->styleMask;
}

bool NSWindow::isOpaque() const
{
  return impl_->opaque;
}

void NSWindow::setOpaque(bool opaque)
{
  impl_->opaque = opaque;
}

bool NSWindow::hasShadow() const
{
  return impl_->hasShadow;
}

void NSWindow::setHasShadow(bool hasShadow)
{
  if (impl_->hasShadow == hasShadow)
    return;
  impl_->hasShadow = hasShadow;
  applyWindowFlags();
}

CGFloat NSWindow::alphaValue() const
{
  return impl_->alphaValue;
}

NSWindowLevel NSWindow::level() const
{
  return impl_->level;
}

NSWindowCollectionBehavior NSWindow::collectionBehavior() const
{
  return impl_->collectionBehavior;
}

void NSWindow::setCollectionBehavior(NSWindowCollectionBehavior behavior)
{
  impl_->collectionBehavior = behavior;
}

NSWindowSharingType NSWindow::sharingType() const
{
  return impl_->sharingType;
}

void NSWindow::setSharingType(NSWindowSharingType type)
{
  impl_->sharingType = type;
}

bool NSWindow::isExcludedFromWindowsMenu() const
{
  return impl_->excludedFromWindowsMenu;
}

void NSWindow::setExcludedFromWindowsMenu(bool excluded)
{
  impl_->excludedFromWindowsMenu = excluded;
}

bool NSWindow::isMovableByWindowBackground() const
{
  return impl_->movableByBackground;
}

void NSWindow::setMovableByWindowBackground(bool movable)
{
  impl_->movableByBackground = movable;
}

bool NSWindow::isMovable() const
{
  return impl_->movable;
}

void NSWindow::setMovable(bool movable)
{
  impl_->movable = movable;
}

NSSize NSWindow::minSize() const
{
  return impl_->minSize;
}

NSSize NSWindow::maxSize() const
{
  return impl_->maxSize;
}

bool NSWindow::preventsApplicationTerminationWhenModal() const
{
  return impl_->preventsTermination;
}

void NSWindow::setPreventsApplicationTerminationWhenModal(bool prevents)
{
  impl_->preventsTermination = prevents;
}

std::shared_ptr<NSAppearance> NSWindow::appearance() const
{
  return impl_->appearance;
}

NSPoint NSWindow::mouseLocationOutsideOfEventStream() const
{
  return impl_->pointer;
}

bool NSWindow::isVisible() const
{
  return impl_->visible && !impl_->miniaturized;
}

bool NSWindow::isMiniaturized() const
{
  return impl_->miniaturized;
}

bool NSWindow::isZoomed() const
{
  return impl_->zoomed;
}

const std::string& NSWindow::tabbingIdentifier() const
{
  return impl_->tabbingIdentifier;
}

void NSWindow::setTabbingIdentifier(std::string identifier)
{
  impl_->tabbingIdentifier = std::move(identifier);
}

NSWindowTabbingMode NSWindow::tabbingMode() const
{
  return impl_->tabbingMode;
}

std::shared_ptr<NSWindow> NSWindow::parent() const
{
  return impl_->parent.lock();
}

std::shared_ptr<NSView> NSWindow::initialFirstResponder() const
{
  return impl_->initialFirstResponder.lock();
}

void NSWindow::setInitialFirstResponder(const std::shared_ptr<NSView>& view)
{
  impl_->initialFirstResponder = view;
}

bool NSWindow::autorecalculatesKeyViewLoop() const
{
  return impl_->autorecalculatesKeyViewLoop;
}

void NSWindow::setAutorecalculatesKeyViewLoop(bool on)
{
  impl_->autorecalculatesKeyViewLoop = on;
}

NSSelectionDirection NSWindow::keyViewSelectionDirection() const
{
  return impl_->selectionDirection;
}

void NSWindow::setNeedsLayoutPass()
{
  impl_->needsLayoutPass = true;
}

detail::LayoutEngine& NSWindow::layoutEngine() const
{
  return *impl_->layoutEngine;
}

detail::WindowHost& NSWindow::host() const
{
  return *impl_->host;
}

void NSWindow::setServesAnotherWindow()
{
  impl_->servesAnotherWindow = true;
  applyWindowFlags();
}
