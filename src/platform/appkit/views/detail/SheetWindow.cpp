#include "platform/appkit/views/detail/SheetWindow.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSViewController.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/views/detail/WindowOutline.h"
#include "platform/foundation/TestHooks.h"

#include <cmath>

namespace detail {

namespace {

bool isInput(NSEventType type)
{
  switch (type) {
  case NSEventType::leftMouseDown:
  case NSEventType::leftMouseUp:
  case NSEventType::rightMouseDown:
  case NSEventType::rightMouseUp:
  case NSEventType::leftMouseDragged:
  case NSEventType::rightMouseDragged:
  case NSEventType::keyDown:
  case NSEventType::keyUp:
  case NSEventType::scrollWheel:
    return true;
  default:
    return false;
  }
}

void holdBackInputOfWindowsWithSheets()
{
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  addEventFilter([](NSWindow& window, const NSEvent& event) {
    return isInput(event.type()) && SheetWindow::attachedTo(window) != nullptr;
  });
}

NSSize sizeOf(const std::shared_ptr<NSViewController>& controller)
{
  const NSSize size = controller ? controller->view()->frame().size : NSZeroSize;
  return {std::max<CGFloat>(size.width, 1), std::max<CGFloat>(size.height, 1)};
}

} // namespace

SheetWindow::SheetWindow(const std::shared_ptr<NSViewController>& controller)
    : NSPanel(NSRect{NSZeroPoint, sizeOf(controller)}, NSWindowStyleMask::borderless)
{
  setServesAnotherWindow();
  setContentViewController(controller);
  holdBackInputOfWindowsWithSheets();
  outline_ = new WindowOutline(*this); // the host's child: Qt deletes it with the host
  outlineSize();
}

void SheetWindow::outlineSize()
{
  const QSize size(int(std::lround(frame().width())), int(std::lround(frame().height())));
  QPainterPath edge;
  edge.addRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
  outline_->setEdge(edge, size);
}

void SheetWindow::attach(const std::shared_ptr<NSWindow>& parent)
{
  // Under the top edge of the content area, centred across it.
  const NSRect area = parent->contentRect(parent->frame());
  const NSSize size = frame().size;
  setFrameOrigin({std::round(area.midX() - size.width / 2), area.maxY() - size.height});
  outlineSize();
  setLevel(parent->level());
  setAppearance(parent->appearance());
  if (runContext() == RunContext::live)
    host().setWindowModality(Qt::WindowModal);
  parent->addChildWindow(std::static_pointer_cast<NSWindow>(shared_from_this()), NSWindowOrderingMode::above);
  if (parent->isVisible())
    makeKeyAndOrderFront({});
}

std::shared_ptr<SheetWindow> SheetWindow::attachedTo(const NSWindow& window)
{
  for (auto& child : window.childWindows())
    if (auto sheet = std::dynamic_pointer_cast<SheetWindow>(child); sheet && sheet->isVisible())
      return sheet;
  return nullptr;
}

NSAccessibilityRole SheetWindow::accessibilityRole() const
{
  if (auto role = explicitAccessibilityRole())
    return *role;
  return NSAccessibilitySheetRole;
}

} // namespace detail
