#include "platform/appkit/views/detail/NativeHostView.h"

#include "platform/appkit/views/NSEvent.h"
#include "platform/appkit/views/NSModalSession.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/views/detail/EventDispatch.h"
#include "platform/appkit/views/detail/EventTranslation.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/foundation/MainScheduler.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace detail {

namespace {

// A native widget may draw in a window of its own embedded in its place (a web view's):
// the widget that holds the window names it as "embeddedWindow", and the window names
// that widget as "embeddingWidget".
QWidget* embeddedWindow(const QObject& object)
{
  return qobject_cast<QWidget*>(object.property("embeddedWindow").value<QObject*>());
}

QWidget* embeddingWidget(const QWidget& window)
{
  return qobject_cast<QWidget*>(window.property("embeddingWidget").value<QObject*>());
}

// Whether `widget` is `root` or inside it, embedded windows included.
bool holds(const QWidget& root, const QWidget* widget)
{
  for (; widget; widget = widget->parentWidget() ? widget->parentWidget() : embeddingWidget(*widget))
    if (widget == &root)
      return true;
  return false;
}

// The innermost widget of `root` at a point on screen, inside an embedded window too.
QWidget* widgetAt(QWidget& root, QPoint global)
{
  auto holders = root.findChildren<QWidget*>();
  holders.prepend(&root);
  for (QWidget* holder : holders) {
    QWidget* embedded = embeddedWindow(*holder);
    if (!embedded || !embedded->isVisible())
      continue;
    const QPoint inside = embedded->mapFromGlobal(global);
    if (embedded->rect().contains(inside)) {
      QWidget* child = embedded->childAt(inside);
      return child ? child : embedded;
    }
  }
  QWidget* child = root.childAt(root.mapFromGlobal(global));
  return child ? child : &root;
}

} // namespace

// Watches the native widget and its descendants for focus and wheel events.
class NativeHostFilter : public QObject {
public:
  explicit NativeHostFilter(NativeHostView& host) : host_(host) {}

  void watch(QObject& object)
  {
    object.installEventFilter(this);
    for (QObject* child : object.children())
      watch(*child);
    if (QWidget* embedded = embeddedWindow(object))
      watch(*embedded);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::FocusIn:
      host_.contentFocusIn();
      break;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Another window, a popup or the menu bar (a menu left by Escape keeps the bar
      // holding the keys until it lets go) taking focus leaves the first responder.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
        host_.contentFocusOut(reason == Qt::MouseFocusReason);
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return host_.interceptKey(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (host_.blockedByModal())
        return true;
      // Once, at the widget that gets it first: a press a widget leaves goes on to its
      // parent, watched too.
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && !told(*static_cast<QMouseEvent*>(event))) {
        held_ = host_.screenPress(*widget, *static_cast<QMouseEvent*>(event));
        return held_;
      }
      return false;
    case QEvent::MouseMove:
      // A press held back takes its drag with it: the widget would drag from a press it
      // never had.
      return held_ && (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton);
    case QEvent::MouseButtonRelease:
      if (std::exchange(held_, false))
        return true;
      return host_.blockedByModal();
    case QEvent::Wheel:
      if (auto* widget = qobject_cast<QWidget*>(watched))
        return host_.interceptWheel(*widget, *static_cast<QWheelEvent*>(event));
      break;
    case QEvent::ChildAdded:
      watch(*static_cast<QChildEvent*>(event)->child());
      break;
    default:
      break;
    }
    return false;
  }

private:
  // Whether the monitors have seen this press already, at a child of the widget.
  bool told(const QMouseEvent& event)
  {
    const Press press{&event, event.timestamp(), event.type()};
    const bool same = press.event == told_.event && press.timestamp == told_.timestamp && press.type == told_.type;
    told_ = press;
    return same;
  }

  NativeHostView& host_;
  // A filter (a sheet over the window) kept the last press from the widget.
  bool held_ = false;
  struct Press {
    const QMouseEvent* event = nullptr;
    quint64 timestamp = 0;
    QEvent::Type type = QEvent::None;
  } told_;
};

NativeHostView::NativeHostView(NSRect frame, std::unique_ptr<QWidget> content)
    : NSView(frame), content_(content.release()), filter_(std::make_unique<NativeHostFilter>(*this))
{
  // Its own element, so that the native widget's accessibility (a web page's document)
  // has a place in the tree.
  setDefaultAccessibilityElement(true);
  content_->setParent(&widget());
  content_->setGeometry(widget().rect());
  content_->show();
  // Focus given to the view (makeFirstResponder) lands in the native widget.
  widget().setFocusProxy(content_);
  filter_->watch(*content_);
}

NativeHostView::~NativeHostView() = default;

void NativeHostView::setFrame(NSRect frame)
{
  NSView::setFrame(frame);
  content_->setGeometry(widget().rect());
}

void NativeHostView::refocusFirstResponder()
{
  auto window = this->window();
  if (!window)
    return;
  if (auto view = std::dynamic_pointer_cast<NSView>(window->firstResponder()))
    view->widget().setFocus(Qt::OtherFocusReason);
  else
    window->host().setFocus(Qt::OtherFocusReason);
}

void NativeHostView::contentFocusIn()
{
  auto window = this->window();
  if (!window || window->firstResponder().get() == this)
    return;
  if (!window->makeFirstResponder(std::static_pointer_cast<NSView>(shared_from_this())))
    refocusFirstResponder();
}

void NativeHostView::contentFocusOut(bool byClick)
{
  auto window = this->window();
  if (!window || window->firstResponder().get() != this)
    return;
  QWidget* next = QApplication::focusWidget();
  if (next && holds(*content_, next))
    return;
  // Qt focuses whatever view is clicked; the window's mouse dispatch decides whether the
  // click moves the first responder (a button that takes no focus leaves it here) and
  // gives the focus back to it when not.
  if (byClick && next && ViewWidget::of(next) && next->window() == widget().window())
    return;
  if (!window->makeFirstResponder(nullptr))
    refocusFirstResponder();
}

bool NativeHostView::interceptWheel(QWidget& target, const QWheelEvent& event)
{
  auto window = this->window();
  if (passingWheel_ || !window)
    return false;
  wheelTarget_ = &target;
  pendingWheel_ = &event;
  dispatchEvent(*window, EventTranslation::scrollEvent(event, target, window));
  wheelTarget_ = nullptr;
  pendingWheel_ = nullptr;
  return true;
}

bool NativeHostView::screenPress(QWidget& target, const QMouseEvent& event)
{
  auto window = this->window();
  if (!window)
    return false;
  const long button = EventTranslation::buttonNumber(event.button());
  const NSEventType type = button == 0   ? NSEventType::leftMouseDown
                           : button == 1 ? NSEventType::rightMouseDown
                                         : NSEventType::otherMouseDown;
  // Where the press was, not a click for any view: the widget keeps it.
  const auto press = NSEvent::mouseEvent(type, EventTranslation::windowPoint(event.position(), target, *window),
                                         EventTranslation::modifierFlags(event.modifiers()),
                                         MainScheduler::main().now(), window,
                                         event.type() == QEvent::MouseButtonDblClick ? 2 : 1, button);
  return screenHostedEvent(*window, press);
}

bool NativeHostView::blockedByModal() const
{
  auto window = this->window();
  return window && NSModalSession::blocks(*window);
}

bool NativeHostView::interceptKey(const QKeyEvent& event)
{
  // A page in a window behind a modal alert still holds Qt's focus when the keyboard
  // has not yet moved to the alert: what is typed there is the alert's.
  auto window = this->window();
  if (!window || !NSModalSession::blocks(*window))
    return false;
  if (auto translated = EventTranslation::keyEvent(event, window))
    dispatchEvent(*window, *translated);
  return true;
}

void NativeHostView::scrollWheel(const NSEvent& event)
{
  if (passingWheel_)
    return;
  passingWheel_ = true;
  deliverWheel(event);
  passingWheel_ = false;
}

void NativeHostView::deliverWheel(const NSEvent& event)
{
  // A copy sent by hand stays with its receiver; what the native widget leaves goes on
  // up the chain from here.
  if (!sendWheelToContent(event))
    NSView::scrollWheel(event);
}

bool NativeHostView::sendWheelToContent(const NSEvent& event)
{
  if (pendingWheel_) {
    const QWheelEvent& e = *pendingWheel_;
    QWheelEvent copy(e.position(), e.globalPosition(), e.pixelDelta(), e.angleDelta(), e.buttons(), e.modifiers(),
                     e.phase(), e.inverted(), e.source(), e.pointingDevice());
    QCoreApplication::sendEvent(wheelTarget_, &copy);
    return copy.isAccepted();
  }
  // An event made by code: rebuild Qt's form at its place in the native widget.
  auto window = this->window();
  if (!window)
    return false;
  const NSPoint at = event.locationInWindow();
  const QPointF inHost = Geometry::pointerPosition(at, window->host().height(), window->host().devicePixelRatioF());
  const QPointF global = window->host().mapToGlobal(inHost);
  QWidget* target = widgetAt(*content_, global.toPoint());
  const QPointF position = target->mapFromGlobal(global);
  const QPoint deltas(int(event.scrollingDeltaX()), int(event.scrollingDeltaY()));
  const int lines = std::max(1, QGuiApplication::styleHints()->wheelScrollLines());
  const QPoint pixelDelta = event.hasPreciseScrollingDeltas() ? deltas : QPoint();
  const QPoint angleDelta = event.hasPreciseScrollingDeltas()
                                ? deltas
                                : QPoint(int(event.scrollingDeltaX() * 120 / lines),
                                         int(event.scrollingDeltaY() * 120 / lines));
  QWheelEvent wheel(position, target->mapToGlobal(position), pixelDelta, angleDelta, Qt::NoButton,
                    QGuiApplication::keyboardModifiers(), Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &wheel);
  return wheel.isAccepted();
}

} // namespace detail
