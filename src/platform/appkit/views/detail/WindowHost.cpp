#include "platform/appkit/views/detail/WindowHost.h"

#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/foundation/TestHooks.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

namespace detail {

WindowHost::WindowHost(NSWindow& window) : window_(window)
{
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

Qt::WindowFlags WindowHost::flags(const Style& style)
{
  Qt::WindowFlags result = style.child ? Qt::Tool : Qt::Window;
  if (style.frameless) {
    result |= Qt::FramelessWindowHint;
  } else {
    result |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.closable)
      result |= Qt::WindowCloseButtonHint;
    if (style.miniaturizable)
      result |= Qt::WindowMinimizeButtonHint;
    if (style.resizable)
      result |= Qt::WindowMaximizeButtonHint;
  }
  if (style.staysOnTop)
    result |= Qt::WindowStaysOnTopHint;
  return result;
}

void WindowHost::applyStyle(const Style& style)
{
  if (!isWindow())
    return; // a tab frame holds it
  const Qt::WindowFlags wanted = flags(style);
  if (windowFlags() != wanted)
    setWindowFlags(wanted);
  setAttribute(Qt::WA_TranslucentBackground, style.translucent);
}

void WindowHost::applySizeLimits(NSSize size, bool resizable, NSSize minSize, NSSize maxSize)
{
  if (!isWindow())
    return;
  if (!resizable) {
    setFixedSize(int(std::lround(size.width)), int(std::lround(size.height)));
    return;
  }
  setMinimumSize(int(std::lround(minSize.width)), int(std::lround(minSize.height)));
  setMaximumSize(maxSize.width > 0 ? int(std::lround(maxSize.width)) : QWIDGETSIZE_MAX,
                 maxSize.height > 0 ? int(std::lround(maxSize.height)) : QWIDGETSIZE_MAX);
}

void WindowHost::setTransientParent(WindowHost* parent)
{
  // Only a shown desktop has native windows to tie together.
  if (runContext() != RunContext::live)
    return;
  // A host inside a tab frame has no native window of its own: the frame stands for it.
  QWidget* top = QWidget::window();
  QWidget* parentTop = parent ? parent->QWidget::window() : nullptr;
  top->winId();
  if (parentTop)
    parentTop->winId();
  if (QWindow* handle = top->windowHandle())
    handle->setTransientParent(parentTop ? parentTop->windowHandle() : nullptr);
}

void WindowHost::leaveEvent(QEvent*) { window_.pointerLeft(); }

void WindowHost::keyPressEvent(QKeyEvent* event)
{
  auto window = std::static_pointer_cast<NSWindow>(window_.weak_from_this().lock());
  if (window)
    if (auto translated = EventTranslation::keyEvent(*event, window))
      dispatchEvent(*window, *translated);
  event->accept();
}

void WindowHost::keyReleaseEvent(QKeyEvent* event) { keyPressEvent(event); }

void WindowHost::reportGeometry()
{
  // Inside a tab frame, the frame reports for the selected window.
  if (!isVisible() || !isWindow())
    return;
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  window_.hostDecorationsChanged({CGFloat(inner.top() - frame.top()), CGFloat(inner.left() - frame.left()),
                                  CGFloat(frame.bottom() - inner.bottom()), CGFloat(frame.right() - inner.right())});
  window_.hostGeometryChanged(
      Geometry::screenRect(QRectF(inner), NSPlatformSettings::shared().primaryScreenHeight()));
}

void WindowHost::moveEvent(QMoveEvent*) { reportGeometry(); }

void WindowHost::resizeEvent(QResizeEvent*) { reportGeometry(); }

void WindowHost::showEvent(QShowEvent*) { reportGeometry(); }

void WindowHost::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
    window_.hostActivated();
  // The desktop's minimise and maximise buttons (or keys) click the window's proxies.
  if (event->type() == QEvent::WindowStateChange && isWindow()) {
    window_.hostMiniaturizeChanged(isMinimized());
    if (!isMinimized() && !isFullScreen())
      window_.hostMaximizeChanged(isMaximized());
  }
  QWidget::changeEvent(event);
}

void WindowHost::closeEvent(QCloseEvent* event)
{
  // The window decides, and hides itself when it closes.
  event->ignore();
  window_.hostCloseRequested();
}

} // namespace detail
