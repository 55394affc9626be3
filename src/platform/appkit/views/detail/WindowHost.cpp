#include "platform/appkit/views/detail/WindowHost.h"

#include "platform/appkit/accessibility/detail/AccessibleBridge.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/NSDraggingInfo.h"
#include "platform/appkit/views/NSDraggingSession.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/DesktopCompositing.h"
#include "platform/appkit/views/detail/DragSource.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/MimeConversion.h"
#include "platform/appkit/views/detail/WindowOutline.h"
#include "platform/foundation/TestHooks.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <unordered_set>

namespace detail {

namespace {

constexpr char kitPanelProperty[] = "lexishelfKitPanel";
// Shown, and not yet given the keyboard by the desktop.
constexpr char kitPanelAwaitsKeysProperty[] = "lexishelfKitPanelAwaitsKeys";

class KitPanelWatch final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* object, QEvent* event) override
  {
    if (event->type() == QEvent::Show) {
      object->setProperty(kitPanelAwaitsKeysProperty, true);
      if (runContext() == RunContext::live)
        askAgainLater(static_cast<QWidget*>(object), 10);
    } else if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) {
      object->setProperty(kitPanelAwaitsKeysProperty, false);
    }
    return false;
  }

private:
  // The desktop now and then leaves the keys with the window under a panel that has
  // just opened over it: while the application still has them, the panel asks again,
  // every 300 ms for up to three seconds (a busy desktop lets a few asks go by).
  static void askAgainLater(QWidget* panel, int times)
  {
    QTimer::singleShot(std::chrono::milliseconds(300), panel, [panel, times] {
      QWidget* active = QApplication::activeWindow();
      if (!active || active == panel || !kitPanelHoldsTheKeys(*panel))
        return;
      panel->activateWindow();
      if (times > 1)
        askAgainLater(panel, times - 1);
    });
  }
};

} // namespace

void markAsKitPanel(QWidget& dialog)
{
  dialog.setProperty(kitPanelProperty, true);
  dialog.installEventFilter(new KitPanelWatch(&dialog));
}

bool kitPanelHoldsTheKeys(const QWidget& panel)
{
  return &panel == QApplication::activeWindow() ||
         (panel.isVisible() && panel.property(kitPanelAwaitsKeysProperty).toBool());
}

QWidget* shownKitPanel()
{
  if (QWidget* active = QApplication::activeWindow(); active && active->property(kitPanelProperty).toBool())
    return active;
  // None has the keyboard (another program may have it): one that is up.
  QWidget* shown = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !top->isMinimized() && top->property(kitPanelProperty).toBool())
      shown = top;
  return shown;
}

namespace {

class ExposureWatcher final : public QObject {
public:
  ExposureWatcher(QObject* parent, std::function<void()> exposed) : QObject(parent), exposed_(std::move(exposed)) {}

  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Expose)
      exposed_();
    return false;
  }

private:
  std::function<void()> exposed_;
};

} // namespace

std::optional<NSEdgeInsets> desktopDecorations(const QWidget& window)
{
  const QWindow* handle = window.windowHandle();
  if (!handle || !handle->isExposed())
    return std::nullopt;
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  return NSEdgeInsets{CGFloat(inner.top() - frame.top()), CGFloat(inner.left() - frame.left()),
                      CGFloat(frame.bottom() - inner.bottom()), CGFloat(frame.right() - inner.right())};
}

void watchExposure(QWidget& window, std::function<void()> exposed)
{
  QWindow* handle = window.windowHandle();
  if (!handle || handle->findChild<ExposureWatcher*>(QString(), Qt::FindDirectChildrenOnly))
    return;
  handle->installEventFilter(new ExposureWatcher(handle, std::move(exposed)));
}

namespace {
// The close button's place and size on a frameless window's top-left corner.
constexpr int closeButtonInset = 7;
constexpr int closeButtonSide = 16;

std::unordered_set<const QObject*>& liveWindowHosts()
{
  static std::unordered_set<const QObject*> hosts;
  return hosts;
}
} // namespace

WindowHost::WindowHost(NSWindow& window) : window_(window), content_(new QWidget(this))
{
  liveWindowHosts().insert(this);
  AccessibleBridge::ensureInstalled();
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
}

WindowHost::~WindowHost() { liveWindowHosts().erase(this); }

WindowHost* WindowHost::of(const QObject* object)
{
  return liveWindowHosts().contains(object) ? static_cast<WindowHost*>(const_cast<QObject*>(object)) : nullptr;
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

bool WindowHost::applyStyle(const Style& style)
{
  if (!isWindow())
    return false; // a tab frame holds it
  const Qt::WindowFlags wanted = flags(style);
  bool reshown = false;
  if (windowFlags() != wanted && isVisible() && windowHandle()) {
    // A shown window takes its new flags in place: hidden and shown again at once, as
    // new widget flags would do (with a new native window), it can lose a busy window
    // manager, which then leaves it unmapped for good.
    overrideWindowFlags(wanted);
    windowHandle()->setFlags(wanted);
  } else if (windowFlags() != wanted) {
    // Qt takes a hidden window's position as its frame's once its flags change, which
    // the desktop would shift by the decorations: the content geometry is set again.
    const bool shown = isVisible();
    const QRect geometry = this->geometry();
    setWindowFlags(wanted);
    setGeometry(geometry);
    if (shown)
      show();
    reshown = shown;
  }
  translucent_ = style.translucent;
  edged_ = style.edged && !shaped_;
  if (!edged_ && edge_)
    edge_->hide();
  showCloseButton(style.closeButton);
  // A see-through background needs a desktop that composites; without one the window
  // is shaped to its content instead.
  setAttribute(Qt::WA_TranslucentBackground, shaped_ || (translucent_ && desktopComposites()));
  noteContentChanged();
  return reshown;
}

void WindowHost::shapeIfNeeded()
{
  if (!shapeDirty_)
    return;
  shapeDirty_ = false;
  if (shaped_ || !isWindow() || !isVisible())
    return;
  const bool masks = translucent_ && !desktopComposites();
  if (!masks && maskedByContent_) {
    clearMask();
    maskedByContent_ = false;
  }
  if (!masks && !edged_)
    return;
  const QRegion painted = translucent_ ? paintedRegion() : QRegion(rect());
  if (masks) {
    setMask(painted);
    maskedByContent_ = true;
  }
  if (edged_)
    showEdge(painted);
}

QRegion WindowHost::paintedRegion()
{
  QImage picture(size(), QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  // The edge, drawn over it, adds nothing whole: it is half see-through.
  render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  // Only what is painted whole stays: a soft edge or a shadow would show over black.
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      line[x] = qAlpha(line[x]) >= 250 ? 0xff000000u : 0u;
  }
  return QRegion(QBitmap::fromImage(picture.createAlphaMask(Qt::ThresholdAlphaDither)));
}

void WindowHost::showEdge(const QRegion& painted)
{
  if (!edge_)
    edge_ = new WindowOutline(window_); // the host's child: Qt deletes it with the host
  else if (edge_->isVisibleTo(this) && painted == edgeRegion_)
    return; // unchanged: no repaint of the window under it
  edgeRegion_ = painted;
  QPainterPath edge;
  edge.addRegion(painted);
  // Twice the line: the half outside what is painted is cut off or falls on the desktop.
  edge_->setEdge(edge.simplified(), size(), 2);
  edge_->show();
}

void WindowHost::showCloseButton(bool shown)
{
  if (!shown) {
    if (closeButton_)
      closeButton_->hide();
    return;
  }
  if (!closeButton_) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("closeButton"));
    button->setText(QStringLiteral("\u00d7"));
    button->setAccessibleName(QStringLiteral("Close"));
    button->setToolTip(QStringLiteral("Close"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 8px; background: #d0d0d0; color: #505050;"
        " font-weight: bold; font-size: 13px; padding: 0; }"
        "QToolButton:hover { background: #ff5f57; color: #4d0000; }"));
    // Through the window's close-button proxy, as the desktop's own close button goes.
    QObject::connect(button, &QToolButton::clicked, this, [this] { window_.hostCloseRequested(); });
    closeButton_ = button;
  }
  closeButton_->show();
  layOutContent();
}

QWidget* WindowHost::closeButton() const
{
  return closeButton_ && closeButton_->isVisibleTo(this) ? closeButton_ : nullptr;
}

void WindowHost::setShaped()
{
  shaped_ = true;
  setAttribute(Qt::WA_TranslucentBackground, true);
}

void WindowHost::applySizeLimits(NSSize size, bool resizable, NSSize minSize, NSSize maxSize)
{
  limitsSize_ = size;
  limitsResizable_ = resizable;
  minSize_ = minSize;
  maxSize_ = maxSize;
  if (!isWindow())
    return;
  // The limits are the content's; the bar comes on top.
  const int bar = menuBarHeight();
  if (!resizable) {
    setFixedSize(int(std::lround(size.width)), int(std::lround(size.height)) + bar);
    return;
  }
  // The minimum bounds what a person drags to; a frame the program sets below it stands,
  // so Qt, which would grow the window to its minimum, gets no more than that frame.
  setMinimumSize(int(std::lround(std::min(minSize.width, size.width))),
                 int(std::lround(std::min(minSize.height, size.height))) + bar);
  setMaximumSize(maxSize.width > 0 ? int(std::lround(maxSize.width)) : QWIDGETSIZE_MAX,
                 maxSize.height > 0 ? int(std::lround(maxSize.height)) + bar : QWIDGETSIZE_MAX);
}

QRect WindowHost::contentGeometry() const { return geometry().adjusted(0, menuBarHeight(), 0, 0); }

void WindowHost::setContentGeometry(const QRect& content)
{
  setGeometry(content.adjusted(0, -menuBarHeight(), 0, 0));
  layOutContent();
}

void WindowHost::layOutContent()
{
  // Qt delivers no resize to a window that was never shown, so the parts are placed here.
  const int bar = menuBarHeight();
  if (MenuBar* shown = menuBar())
    shown->setGeometry(0, 0, width(), bar);
  content_->setGeometry(0, bar, width(), std::max(0, height() - bar));
  if (closeButton_ && closeButton_->isVisibleTo(this)) {
    closeButton_->setGeometry(closeButtonInset, closeButtonInset, closeButtonSide, closeButtonSide);
    closeButton_->raise();
  }
}

void WindowHost::refreshMenuBar()
{
  const QRect content = contentGeometry();
  const bool wanted = isWindow() && window_.showsMenuBar() && MainMenu::menu() != nullptr;
  if (!setMenuBarShown(*this, wanted))
    return;
  if (isWindow()) {
    applySizeLimits(limitsSize_, limitsResizable_, minSize_, maxSize_);
    setContentGeometry(content);
  } else {
    layOutContent();
  }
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

void WindowHost::leaveEvent(QEvent*)
{
  // A quick hand leaves with its last move far inside: the areas are exited where the
  // pointer went, so that one left on the way to another window is seen as such.
  window_.pointerLeft(EventTranslation::windowPoint(mapFromGlobal(QCursor::pos()), *this, window_));
}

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
  if (const auto decorations = desktopDecorations(*this))
    window_.hostDecorationsChanged(*decorations);
  const QRect inner = geometry();
  window_.hostGeometryChanged(Geometry::screenRect(QRectF(inner.adjusted(0, menuBarHeight(), 0, 0)),
                                                   NSPlatformSettings::shared().primaryScreenHeight()));
}

void WindowHost::moveEvent(QMoveEvent*) { reportGeometry(); }

void WindowHost::resizeEvent(QResizeEvent*)
{
  layOutContent();
  reportGeometry();
  noteContentChanged();
}

void WindowHost::showEvent(QShowEvent*)
{
  if (isWindow())
    watchExposure(*this, [this] { reportGeometry(); });
  reportGeometry();
  noteContentChanged();
}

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
