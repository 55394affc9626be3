#include "core/mac/ui/popups/PopupWindows.h"

#include "core/mac/ui/accessibility/Announce.h"
#include "core/mac/ui/popups/EscapableWindow.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSScreen.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/NSWindowController.h"
#include "platform/appkit/views/make.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>

PopupWindows::PopupWindows(PopupWindowStyle popupType, const std::shared_ptr<NSViewController>& viewController,
                           std::optional<std::string> title, std::optional<NSRect> initialFrame)
    : viewController_(viewController), popupType_(popupType), title_(std::move(title)), initialFrame_(initialFrame)
{
}

void PopupWindows::show()
{
  assertMainThread("PopupWindows.show");
  close();
  // modalNoTitleBar: bare and placed at the initial frame when there is one.
  openWindow(true, initialFrame_.has_value(),
             initialFrame_ ? std::optional<NSPoint>(initialFrame_->origin) : std::nullopt);
}

void PopupWindows::openWindow(bool runModal, bool bareWindow, std::optional<NSPoint> origin)
{
  isModal_ = false;
  auto controller = viewController_.get();
  if (auto popupController = std::dynamic_pointer_cast<PopupsViewController>(controller))
    popupController->setPopupsDelegate(std::static_pointer_cast<PopupWindows>(shared_from_this()));
  if (!windowController_) {
    if (!controller)
      return;
    auto view = controller->view();
    auto window = make<EscapableWindow>(controller);
    window->setExcludedFromWindowsMenu(false);
    auto behavior = window->collectionBehavior();
    behavior.insert(NSWindowCollectionBehavior::fullScreenNone);
    window->setCollectionBehavior(behavior);
    window->setDelegate(std::dynamic_pointer_cast<NSWindowDelegate>(shared_from_this()));
    window->setTitle(title_.value_or(""));
    window->setAccessibilityTitle(title_.value_or(""));
    window->makeKeyAndOrderFront({});
    window->orderFrontRegardless();
    auto mask = window->styleMask();
    mask.remove(NSWindowStyleMask::resizable);
    if (bareWindow) {
      window->setTitleVisibility(NSWindowTitleVisibility::hidden);
      window->setTitlebarAppearsTransparent(true);
      mask.insert(NSWindowStyleMask::fullSizeContentView);
      mask.remove(NSWindowStyleMask::miniaturizable);
      mask.remove(NSWindowStyleMask::closable);
    }
    window->setStyleMask(mask);
    if (bareWindow) {
      window->setTitle("");
      window->setBackgroundColor(NSColor::clear());
      window->setContentSize(view->frame().size);
    }
    window->setMovableByWindowBackground(true);
    window->setSharingType(NSWindowSharingType::readOnly);
    windowController_ = make<NSWindowController>(window);
  }
  auto window = windowController_->window();
  if (!window)
    return;
  if (origin) {
    const NSSize size = initialFrame_ ? initialFrame_->size : window->frame().size;
    const NSRect rect = constrainRectToMainScreen(origin->x, origin->y, size.width, size.height);
    if (initialFrame_)
      window->setFrame(rect, false);
    else
      window->setFrameOrigin(rect.origin);
  }
  window->orderFront({});
  if (title_ && !title_->empty())
    announce(String::format(NSLocalizedString("%@ window opened"), *title_));
  if (!runModal)
    return;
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
  if (!windowController_)
    return;
  if (window)
    window->close();
  windowController_->close();
}

bool PopupWindows::windowShouldClose(NSWindow&)
{
  std::weak_ptr<PopupWindows> weakSelf = std::static_pointer_cast<PopupWindows>(shared_from_this());
  DispatchQueue::main().async([weakSelf] {
    if (auto self = weakSelf.lock())
      self->close();
  });
  return true;
}

void PopupWindows::windowWillClose(NSWindow& window)
{
  if (isModal_) {
    isModal_ = false;
    NSApp->stopModal();
    window.orderOut({});
  }
  viewController_.reset();
}

bool PopupWindows::respondsTo(const std::string& selector) const
{
  return selector == "windowShouldClose:" || selector == "windowWillClose:";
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
  CGFloat newY = std::max<CGFloat>(0, y);
  if (newY > frame.maxY() - h)
    newY = frame.maxY() - h;
  return {newX, newY, w, h};
}
