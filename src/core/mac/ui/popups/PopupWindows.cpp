#include "core/mac/ui/popups/PopupWindows.h"

#include "core/mac/app/InstantiateControllerOrFail.h"
#include "core/mac/app/PresentFatalError.h"
#include "core/mac/controllers/WindowAndTabManager/CanBecomeKeyEscapableWindow.h"
#include "core/mac/ui/PaletteColors.h"
#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/popups/EscapableWindow.h"
#include "core/mac/ui/popups/TitlebarViewController.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/app/NSStoryboard.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/layers/NSAnimationContext.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowAnimator.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

namespace {

constexpr double fadeInDuration = 2.0;

bool isFramed(PopupWindowStyle style)
{
  return style == PopupWindowStyle::modal || style == PopupWindowStyle::nonModal || style == PopupWindowStyle::topMost;
}

// Not below 0, and the top not above the screen's top.
CGFloat clampedY(const NSRect& screen, CGFloat y, CGFloat height)
{
  CGFloat newY = std::max<CGFloat>(0, y);
  if (newY > screen.maxY() - height)
    newY = screen.maxY() - height;
  return newY;
}

} // namespace

PopupWindows::PopupWindows(PopupWindowStyle popupType, const std::shared_ptr<NSViewController>& viewController,
                           std::optional<std::string> title, std::shared_ptr<NSView> sourceView,
                           std::shared_ptr<NSButton> tintButton, std::shared_ptr<NSImage> tintImage,
                           std::shared_ptr<NSColor> tintColor, std::shared_ptr<NSColor> untintColor,
                           std::optional<NSSize> minSize, std::optional<NSRect> initialFrame,
                           std::optional<NSSize> maxSize)
    : sourceView(std::move(sourceView)), tintButton(std::move(tintButton)), tintImage(std::move(tintImage)),
      tintColor(std::move(tintColor)), untintColor(std::move(untintColor)), minSize(minSize),
      initialFrame(initialFrame), maxSize(maxSize), popupType_(popupType), title_(std::move(title)),
      commonStoryboard_(std::make_shared<NSStoryboard>("Common"))
{
  if (isFramed(popupType)) {
    auto titlebar = instantiateControllerOrFail<TitlebarViewController>(*commonStoryboard_);
    titlebar->loadViewIfNeeded();
    titlebar->configure(title_.value_or(""), viewController);
    framing_ = titlebar;
    viewController_ = titlebar;
  } else {
    viewController_ = viewController;
  }
}

PopupWindows::~PopupWindows() = default;

std::weak_ptr<PopupWindows> PopupWindows::weakSelf()
{
  return std::static_pointer_cast<PopupWindows>(shared_from_this());
}

void PopupWindows::show()
{
  assertMainThread("PopupWindows.show");
  close();
  tintSourceButton();
  const std::optional<NSPoint> origin = initialFrame ? std::optional<NSPoint>(initialFrame->origin) : defaultOrigin();
  const bool runModal = popupType_ == PopupWindowStyle::modal || popupType_ == PopupWindowStyle::modalNoTitleBar;
  const bool removeCloseButton = popupType_ == PopupWindowStyle::noTitleBar;
  // Bare styles drop their title bar when placed by an initial frame; without one
  // only noTitleBar does.
  const bool bareWindow = popupType_ == PopupWindowStyle::noTitleBar ||
                          (initialFrame && (popupType_ == PopupWindowStyle::modalNoTitleBar ||
                                            popupType_ == PopupWindowStyle::childPopup));
  openWindow(runModal, removeCloseButton, bareWindow, origin, false);
}

void PopupWindows::showAt(NSPoint point)
{
  assertMainThread("PopupWindows.showAt");
  if (popupType_ == PopupWindowStyle::nonModal || popupType_ == PopupWindowStyle::topMost) {
    show();
    return;
  }
  // At a point only the framed modal style keeps its title bar and runs modal; the
  // other bare styles fade in, except noTitleBar.
  const bool modal = popupType_ == PopupWindowStyle::modal;
  const bool fadeIn = popupType_ == PopupWindowStyle::modalNoTitleBar || popupType_ == PopupWindowStyle::childPopup;
  close();
  tintSourceButton();
  openWindow(modal, !modal, !modal, point, fadeIn);
}

std::optional<NSPoint> PopupWindows::defaultOrigin()
{
  auto screen = NSScreen::main();
  auto controller = viewController_.get();
  if (!screen || !controller)
    return std::nullopt;
  NSSize size = controller->view()->frame().size;
  if (auto titlebar = std::dynamic_pointer_cast<TitlebarViewController>(controller))
    size = titlebar->contentSize();
  const NSSize screenSize = screen->frame().size;
  return NSPoint{screenSize.width * 0.5 - size.width * 0.5, screenSize.height - size.height - 200};
}

void PopupWindows::openWindow(bool runModal, bool removeCloseButton, bool bareWindow, std::optional<NSPoint> origin,
                              bool fadeIn)
{
  isModal_ = false;
  auto controller = viewController_.get();
  if (auto popupController = std::dynamic_pointer_cast<PopupsViewController>(controller))
    popupController->setPopupsDelegate(std::static_pointer_cast<PopupWindows>(shared_from_this()));
  const bool created = !windowController_;
  if (created) {
    if (!controller)
      return;
    auto view = controller->view();
    auto window = make<EscapableWindow>(controller);
    framing_.reset();
    if (fadeIn)
      window->setAlphaValue(0);
    window->setExcludedFromWindowsMenu(false);
    auto behavior = window->collectionBehavior();
    behavior.insert(NSWindowCollectionBehavior::fullScreenNone);
    window->setCollectionBehavior(behavior);
    window->setDelegate(std::dynamic_pointer_cast<NSWindowDelegate>(shared_from_this()));
    window->setTitle(title_.value_or(""));
    window->setAccessibilityTitle(title_.value_or(""));
    // A title area takes in its content only once it appears, and the frame set below
    // is fitted to it then.
    if (isFramed(popupType_)) {
      window->makeKeyAndOrderFront({});
      window->orderFrontRegardless();
    }
    auto mask = window->styleMask();
    if (!(minSize && maxSize))
      mask.remove(NSWindowStyleMask::resizable);
    if (removeCloseButton)
      mask.remove(NSWindowStyleMask::closable);
    if (bareWindow) {
      window->setTitleVisibility(NSWindowTitleVisibility::hidden);
      window->setTitlebarAppearsTransparent(true);
      mask.insert(NSWindowStyleMask::fullSizeContentView);
      mask.remove(NSWindowStyleMask::miniaturizable);
      mask.remove(NSWindowStyleMask::closable);
    }
    if (isFramed(popupType_)) {
      mask.insert(NSWindowStyleMask::fullSizeContentView);
      if (popupType_ == PopupWindowStyle::modal)
        mask.remove(NSWindowStyleMask::miniaturizable);
      window->setTitlebarAppearsTransparent(true);
      window->setTitleVisibility(NSWindowTitleVisibility::hidden);
    }
    window->setStyleMask(mask);
    if (bareWindow) {
      window->setTitle("");
      window->setBackgroundColor(NSColor::clear());
      window->setContentSize(view->frame().size);
    }
    if (isFramed(popupType_)) {
      window->setBackgroundColor(paletteDefaultBackground());
      window->setTitle("");
    }
    window->setMovableByWindowBackground(true);
    window->setSharingType(NSWindowSharingType::readOnly);
    if (popupType_ == PopupWindowStyle::topMost)
      window->setLevel(NSWindowLevel::floating);
    windowController_ = make<NSWindowController>(window);
    if (fadeIn) {
      std::weak_ptr<NSWindow> weakWindow = window;
      NSAnimationContext::runAnimationGroup(
          [&window](NSAnimationContext& context) {
            context.setDuration(fadeInDuration);
            window->animator().setAlphaValue(1.0);
          },
          [weakWindow] {
            if (auto faded = weakWindow.lock())
              faded->setAlphaValue(1.0);
          });
    }
  }
  auto window = windowController_->window();
  if (!window)
    presentFatalError(NSLocalizedString("Fatal Error"), NSLocalizedString("Can't create window"));
  if (origin) {
    const NSSize size = initialFrame ? initialFrame->size : window->frame().size;
    const NSRect rect = constrainRectToMainScreen(origin->x, origin->y, size.width, size.height);
    if (initialFrame)
      window->setFrame(rect, false);
    else
      window->setFrameOrigin(rect.origin);
  }
  if (created && !isFramed(popupType_)) {
    // A bare one only now, with its style and frame final: a window put on screen
    // framed and then made bare is decorated, undecorated and drawn again by the
    // desktop, and a busy one can leave part of it unpainted.
    window->makeKeyAndOrderFront({});
    window->orderFrontRegardless();
  }
  window->orderFront({});
  if (title_ && !title_->empty()) {
    const char* format = popupType_ == PopupWindowStyle::noTitleBar ? "%@ popup opened" : "%@ window opened";
    announce(String::format(NSLocalizedString(format), *title_));
  }
  if (!runModal) {
    if (popupType_ == PopupWindowStyle::childPopup) {
      if (auto parent = sourceView ? sourceView->window() : nullptr)
        parent->addChildWindow(window, NSWindowOrderingMode::above);
      return;
    }
    window->makeKeyAndOrderFront({});
    window->orderFrontRegardless();
    if (popupType_ == PopupWindowStyle::modalNoTitleBar)
      window->setLevel(NSWindowLevel::modalPanel);
    return;
  }
  isModal_ = true;
  window->setPreventsApplicationTerminationWhenModal(false);
  window->setLevel(NSWindowLevel::modalPanel);
  window->makeKeyAndOrderFront({});
  window->orderFrontRegardless();
  NSApp->activate(true);
  NSApp->runModal(window);
  // The session has ended by now. Stopping "the" modal session again here would stop
  // an outer one, when this popup was asked for from inside another modal popup.
  window->orderOut({});
}

void PopupWindows::close()
{
  assertMainThread("PopupWindows.close");
  auto window = windowController_ ? windowController_->window() : nullptr;
  if (isModal_) {
    isModal_ = false;
    NSApp->stopModal();
    if (window)
      window->orderOut({});
  }
  if (windowController_) {
    if (window)
      window->close();
    windowController_->close();
  }
  untintSourceButton();
}

void PopupWindows::tintSourceButton() { tint_.tint(tintButton, tintImage, tintColor); }

void PopupWindows::untintSourceButton() { tint_.untint(untintColor); }

NSPoint PopupWindows::rightEdgeMidPoint() const
{
  auto window = windowController_ ? windowController_->window() : nullptr;
  if (!window)
    return NSZeroPoint;
  const NSRect frame = window->frame();
  return {frame.maxX(), frame.midY()};
}

bool PopupWindows::showChildWindow(const std::shared_ptr<NSViewController>& viewController,
                                   const std::shared_ptr<NSView>& firstResponder, NSPoint point)
{
  closeChildWindow();
  auto [window, onRight] = makeChildWindow(viewController, firstResponder, point);
  childWin_ = window;
  window->makeKeyAndOrderFront({});
  window->orderFrontRegardless();
  return onRight;
}

std::pair<std::shared_ptr<NSWindow>, bool> PopupWindows::makeChildWindow(
    const std::shared_ptr<NSViewController>& viewController, const std::shared_ptr<NSView>& firstResponder,
    NSPoint point)
{
  viewController->loadViewIfNeeded();
  auto window = make<CanBecomeKeyEscapableWindow>(viewController);
  window->setRestorable(false);
  window->setInitialFirstResponder(firstResponder);
  auto behavior = window->collectionBehavior();
  behavior.insert(NSWindowCollectionBehavior::fullScreenNone);
  window->setCollectionBehavior(behavior);
  auto mask = window->styleMask();
  mask.remove(NSWindowStyleMask::resizable);
  mask.remove(NSWindowStyleMask::closable);
  mask.insert(NSWindowStyleMask::fullSizeContentView);
  mask.remove(NSWindowStyleMask::titled);
  window->setStyleMask(mask);
  window->setTitleVisibility(NSWindowTitleVisibility::hidden);
  window->setTitlebarAppearsTransparent(true);
  window->setTitle("");
  window->setBackgroundColor(NSColor::clear());
  window->setMovableByWindowBackground(false);
  window->setSharingType(NSWindowSharingType::readOnly);
  const NSSize size = window->frame().size;
  auto popup = windowController_ ? windowController_->window() : nullptr;
  const CGFloat parentMinX = popup ? popup->frame().minX() : 0;
  const auto [rect, onRight] = childWindowFrame(point.x, point.y, size.width, size.height, parentMinX);
  window->setFrameOrigin(rect.origin);
  return {window, onRight};
}

void PopupWindows::closeChildWindow()
{
  if (auto child = std::exchange(childWin_, nullptr))
    child->close();
}

bool PopupWindows::windowShouldClose(NSWindow&)
{
  DispatchQueue::main().async([weakSelf = weakSelf()] {
    if (auto self = weakSelf.lock())
      self->close();
  });
  return true;
}

void PopupWindows::windowDidResignKey(NSWindow&)
{
  if (neverResign || popupType_ != PopupWindowStyle::noTitleBar)
    return;
  DispatchQueue::main().async([weakSelf = weakSelf()] {
    if (auto self = weakSelf.lock())
      self->close();
  });
}

void PopupWindows::windowWillClose(NSWindow& window)
{
  if (isModal_) {
    isModal_ = false;
    NSApp->stopModal();
    window.orderOut({});
  }
  viewController_ = nullptr;
  if (auto delegate = willCloseDelegate.get())
    delegate->popupWillClose();
  closeChildWindow();
}

NSSize PopupWindows::windowWillResize(NSWindow&, NSSize toSize)
{
  if (!minSize || !maxSize)
    return toSize;
  const auto limit = [](CGFloat proposed, CGFloat least, CGFloat most) {
    return most > 0 && proposed > most ? most : std::max(proposed, least);
  };
  return {limit(toSize.width, minSize->width, maxSize->width), limit(toSize.height, minSize->height, maxSize->height)};
}

bool PopupWindows::respondsTo(const std::string& selector) const
{
  return selector == "windowShouldClose:" || selector == "windowWillClose:" || selector == "windowDidResignKey:" ||
         selector == "windowWillResize:toSize:";
}

NSRect constrainRectToMainScreen(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
{
  auto screen = NSScreen::main();
  if (!screen)
    return {x, y, width, height};
  const NSRect frame = screen->frame();
  const CGFloat w = std::min(width, frame.size.width);
  CGFloat newX = x;
  if (frame.minX() > x)
    newX = frame.minX();
  else if (frame.maxX() < x + w)
    newX = frame.maxX() - w;
  const CGFloat h = std::min(height, frame.size.height);
  return {newX, clampedY(frame, y, h), w, h};
}

std::pair<NSRect, bool> childWindowFrame(CGFloat x, CGFloat y, CGFloat width, CGFloat height, CGFloat parentMinX)
{
  auto screen = NSScreen::main();
  if (!screen)
    return {{x, y, width, height}, true};
  const NSRect frame = screen->frame();
  const CGFloat w = std::min(width, frame.size.width);
  CGFloat newX = x;
  bool onRight = true;
  if (frame.minX() > x) {
    newX = frame.minX();
  } else if (frame.maxX() < x + w) {
    newX = parentMinX - w;
    onRight = false;
  }
  const CGFloat h = std::min(height, frame.size.height);
  return {{newX, clampedY(frame, y, h), w, h}, onRight};
}

NSRect popupFrameAtAnchor(const NSRect& anchor, NSSize size, const NSRect& area, CGFloat gap)
{
  CGFloat x = anchor.minX();
  if (x + size.width > area.maxX())
    x = anchor.maxX() - size.width;
  x = std::max(area.minX(), std::min(x, area.maxX() - size.width));
  CGFloat y = anchor.minY() - gap - size.height;
  if (y < area.minY() && anchor.maxY() + gap + size.height <= area.maxY())
    y = anchor.maxY() + gap;
  y = std::min(area.maxY() - size.height, std::max(y, area.minY()));
  return {x, y, size.width, size.height};
}

std::optional<NSRect> screenRectOfView(const NSView& view)
{
  auto window = view.window();
  if (!window)
    return std::nullopt;
  return window->convertToScreen(view.convertTo(view.bounds(), nullptr));
}

std::optional<NSPoint> popupOriginUnder(const NSView& anchor, NSSize size, CGFloat gap)
{
  const auto onScreen = screenRectOfView(anchor);
  if (!onScreen)
    return std::nullopt;
  NSRect area = anchor.window()->frame();
  if (auto screen = NSScreen::main())
    area = area.intersection(screen->visibleFrame());
  // A window mostly off the screen leaves the screen itself.
  if (area.size.width < size.width || area.size.height < size.height)
    if (auto screen = NSScreen::main())
      area = screen->visibleFrame();
  return popupFrameAtAnchor(*onScreen, size, area, gap).origin;
}
