#include "platform/appkit/views/detail/WindowHost.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/views/NSDraggingSession.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/DragSource.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/MimeConversion.h"
#include "platform/foundation/TestHooks.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QWindow>

namespace detail {

WindowHost::WindowHost(NSWindow& window) : window_(window)
{
  AccessibleBridge::ensureInstalled();
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
}

WindowHost::~WindowHost() = default;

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
  setAttribute(Qt::WA_TranslucentBackground, style.translucent || shaped_);
}

void WindowHost::setShaped()
{
  shaped_ = true;
  setAttribute(Qt::WA_TranslucentBackground, true);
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

// Drags

NSDraggingInfo& WindowHost::dragInfo(const QDropEvent& event)
{
  if (!dragInfo_) {
    // A drag the application began keeps its own pasteboard and source.
    auto session = DragSource::running();
    auto pasteboard = session ? session->draggingPasteboard() : MimeConversion::pasteboard(*event.mimeData());
    const NSDragOperation mask = session ? session->sourceOperationMask(NSDraggingContext::withinApplication)
                                         : MimeConversion::operations(event.possibleActions());
    dragInfo_ = std::make_unique<NSDraggingInfo>(pasteboard, NSPoint{}, mask,
                                                 session ? std::any(session->source()) : std::any());
  }
  dragInfo_->setDraggingLocation(EventTranslation::windowPoint(event.position(), *this, window_));
  return *dragInfo_;
}

void WindowHost::answer(QDropEvent& event, NSDragOperation operation)
{
  dragOperation_ = static_cast<unsigned>(operation);
  const Qt::DropAction action = MimeConversion::dropAction(operation, event.possibleActions());
  event.setDropAction(action);
  if (action == Qt::IgnoreAction)
    event.ignore();
  else
    event.accept();
}

void WindowHost::dragEnterEvent(QDragEnterEvent* event)
{
  dragInfo_.reset();
  answer(*event, window_.dragMoved(dragInfo(*event)));
  // Taken in any case, so that the moves over the window keep coming.
  event->accept();
}

void WindowHost::dragMoveEvent(QDragMoveEvent* event) { answer(*event, window_.dragMoved(dragInfo(*event))); }

void WindowHost::dragLeaveEvent(QDragLeaveEvent*)
{
  if (dragInfo_)
    window_.dragExited(*dragInfo_);
  dragInfo_.reset();
}

void WindowHost::dropEvent(QDropEvent* event)
{
  NSDraggingInfo& info = dragInfo(*event);
  const auto operation = NSDragOperation(dragOperation_);
  const bool dropped = window_.dragDropped(info);
  dragInfo_.reset();
  answer(*event, dropped ? operation : NSDragOperation::none);
}

} // namespace detail
