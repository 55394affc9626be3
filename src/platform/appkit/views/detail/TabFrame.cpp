#include "platform/appkit/views/detail/TabFrame.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/graphics/NSPlatformSettings.h"
#include "platform/appkit/graphics/detail/Geometry.h"
#include "platform/appkit/graphics/detail/QtFont.h"
#include "platform/appkit/views/NSMenu.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/NSWindowTabGroup.h"
#include "platform/appkit/views/detail/MenuTracking.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/TabBarAccessibility.h"
#include "platform/appkit/views/detail/ShownAsWritten.h"
#include "platform/foundation/TestHooks.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace detail {

namespace {

struct BarColors {
  QColor bar;
  QColor tab;
  QColor selected;
  QColor line;
  QColor text;
  QColor hover;
};

BarColors colorsFor(const NSWindow* window)
{
  const bool dark = window && window->effectiveAppearance() && window->effectiveAppearance()->isDark();
  if (dark)
    return {QColor(0x1f, 0x1f, 0x21), QColor(0x26, 0x26, 0x28), QColor(0x3a, 0x3a, 0x3d), QColor(0x12, 0x12, 0x14),
            QColor(0xe8, 0xe8, 0xea), QColor(0x4a, 0x4a, 0x4e)};
  return {QColor(0xcf, 0xcf, 0xd2), QColor(0xdc, 0xdc, 0xdf), QColor(0xf4, 0xf4, 0xf5), QColor(0xb4, 0xb4, 0xb8),
          QColor(0x22, 0x22, 0x24), QColor(0xc0, 0xc0, 0xc4)};
}

} // namespace

// The bar

namespace {
std::unordered_set<const QObject*>& liveTabBars()
{
  static std::unordered_set<const QObject*> bars;
  return bars;
}
} // namespace

TabBar::TabBar(TabFrame& frame) : QWidget(&frame), frame_(frame)
{
  liveTabBars().insert(this);
  installTabBarAccessibility();
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

TabBar::~TabBar() { liveTabBars().erase(this); }

TabBar* TabBar::of(const QObject* object)
{
  return liveTabBars().contains(object) ? static_cast<TabBar*>(const_cast<QObject*>(object)) : nullptr;
}

std::shared_ptr<NSWindow> TabBar::tabWindow(std::size_t index) const
{
  const auto windows = frame_.group().windows();
  return index < windows.size() ? windows[index] : nullptr;
}

bool TabBar::isSelectedTab(std::size_t index) const
{
  const auto window = tabWindow(index);
  return window && window == frame_.group().selectedWindow();
}

std::size_t TabBar::count() const { return frame_.group().windows().size(); }

QRect TabBar::tabRect(std::size_t index) const
{
  const std::size_t n = std::max<std::size_t>(count(), 1);
  const int left = int(std::lround(double(width()) * double(index) / double(n)));
  const int right = int(std::lround(double(width()) * double(index + 1) / double(n)));
  return {left, 0, right - left, height};
}

QRect TabBar::closeRect(std::size_t index) const
{
  const QRect tab = tabRect(index);
  return {tab.left() + 6, tab.top() + (tab.height() - closeSize) / 2, closeSize, closeSize};
}

std::optional<std::size_t> TabBar::tabAt(QPoint point) const
{
  if (point.y() < 0 || point.y() >= height)
    return std::nullopt;
  for (std::size_t i = 0; i < count(); ++i)
    if (tabRect(i).contains(point))
      return i;
  return std::nullopt;
}

void TabBar::paintEvent(QPaintEvent*)
{
  const auto windows = frame_.group().windows();
  const auto selected = frame_.group().selectedWindow();
  const BarColors colors = colorsFor(selected.get());
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), colors.bar);
  const QFont font = qtFont(*NSFont::systemFont(12));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  auto drawTab = [&](const NSWindow& window, QRect tab, bool isSelected, bool showClose, bool hot) {
    painter.fillRect(tab.adjusted(0, 0, 0, -1), isSelected ? colors.selected : colors.tab);
    const QRect text = tab.adjusted(closeSize + 12, 0, -(closeSize + 12), 0);
    painter.setPen(colors.text);
    painter.drawText(text, Qt::AlignCenter,
                     metrics.elidedText(QString::fromStdString(window.title()), Qt::ElideMiddle, text.width()));
    if (!showClose)
      return;
    const QRectF box(tab.left() + 6, tab.top() + (tab.height() - closeSize) / 2, closeSize, closeSize);
    if (hot) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colors.hover);
      painter.drawRoundedRect(box, 3, 3);
    }
    painter.setPen(QPen(colors.text, 1.4));
    const QRectF cross = box.adjusted(4.5, 4.5, -4.5, -4.5);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const QRect tab = tabRect(i);
    if (i > 0)
      painter.fillRect(QRect(tab.left(), 6, 1, height - 12), colors.line);
    if (dragging_ && windows[i].get() == pressed_)
      continue; // drawn last, under the pointer
    // The close control shows on the selected tab and under the pointer.
    const bool isSelected = windows[i] == selected;
    drawTab(*windows[i], tab, isSelected, isSelected || hovered_ == i, hovered_ == i && !dragging_);
  }
  painter.fillRect(QRect(0, height - 1, width(), 1), colors.line);
  if (dragging_ && pressed_) {
    QRect tab = tabRect(0);
    tab.moveLeft(std::clamp(dragX_ - grabOffset_, 0, std::max(0, width() - tab.width())));
    drawTab(*pressed_, tab, pressed_ == selected.get(), false, false);
  }
}

void TabBar::mousePressEvent(QMouseEvent* event)
{
  TabFrame::Busy busy(frame_);
  const QPoint point = event->position().toPoint();
  const auto at = tabAt(point);
  if (event->button() == Qt::RightButton) {
    showMenu(point, at);
    return;
  }
  if (event->button() != Qt::LeftButton)
    return;
  if (!at)
    return;
  pressed_ = frame_.group().windows()[*at].get();
  pressedOnClose_ = closeRect(*at).contains(point);
  grabOffset_ = point.x() - tabRect(*at).left();
  pressX_ = dragX_ = point.x();
  dragging_ = false;
  if (!pressedOnClose_)
    pressed_->makeKeyAndOrderFront(std::any());
  update();
}

void TabBar::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint point = event->position().toPoint();
  if (const auto over = tabAt(point); over != hovered_) {
    hovered_ = over;
    update();
  }
  if (!pressed_ || pressedOnClose_ || !(event->buttons() & Qt::LeftButton))
    return;
  dragX_ = point.x();
  if (!dragging_ && std::abs(dragX_ - pressX_) < 4)
    return;
  dragging_ = true;
  // The dragged tab takes the place its middle is over.
  const int middle = dragX_ - grabOffset_ + tabRect(0).width() / 2;
  if (const auto target = tabAt({std::clamp(middle, 0, std::max(0, width() - 1)), height / 2}))
    frame_.group().moveTab(*pressed_, *target);
  update();
}

void TabBar::mouseReleaseEvent(QMouseEvent* event)
{
  TabFrame::Busy busy(frame_);
  if (event->button() != Qt::LeftButton || !pressed_)
    return;
  NSWindow* window = pressed_;
  const bool onClose = pressedOnClose_;
  pressed_ = nullptr;
  dragging_ = false;
  update();
  if (!onClose)
    return;
  // A release over the same close control closes the tab.
  const QPoint point = event->position().toPoint();
  const auto at = tabAt(point);
  if (at && frame_.group().windows()[*at].get() == window && closeRect(*at).contains(point))
    window->performCloseFromTab();
}

void TabBar::showMenu(QPoint point, std::optional<std::size_t> at)
{
  // The menu's actions go to the tab it was opened on, through the responder chain:
  // that tab is selected first.
  if (at)
    frame_.group().windows()[*at]->makeKeyAndOrderFront(std::any());
  auto menu = TabFrame::tabMenu();
  const QPoint global = mapToGlobal(point);
  const NSPoint location =
      Geometry::screenRect(QRectF(global, QSizeF()), NSPlatformSettings::shared().primaryScreenHeight()).origin;
  if (auto chosen = MenuTracking::run({*menu, nullptr, location, nullptr}))
    NSMenu::performAction(chosen);
}

void TabBar::leaveEvent(QEvent*)
{
  hovered_.reset();
  update();
}

// The frame

TabFrame::TabFrame(NSWindowTabGroup& group) : group_(group), bar_(new TabBar(*this))
{
  setAttribute(Qt::WA_DeleteOnClose, false);
}

TabFrame::~TabFrame() = default;

void TabFrame::dispose(std::unique_ptr<TabFrame> frame)
{
  if (!frame)
    return;
  frame->hide();
  // Inside a running event loop the event that led here may belong to one of the
  // frame's own widgets (a menu of its menu bar whose item closed the tab): deleting
  // the frame now would free that widget under its own event handler.
  if (frame->busy_ > 0 || QThread::currentThread()->loopLevel() > 0)
    frame.release()->deleteLater();
}

NSWindow* TabFrame::selected() const { return group_.selectedWindow().get(); }

std::shared_ptr<NSMenu> TabFrame::tabMenu()
{
  auto menu = std::make_shared<NSMenu>();
  menu->addItem("Move Tab to New Window", "moveTabToNewWindow:", "");
  menu->addItem("Merge All Windows", "mergeAllWindows:", "");
  return menu;
}

int TabFrame::barsHeight() const { return menuBarHeight() + TabBar::height; }

void TabFrame::refreshMenuBar()
{
  NSWindow* current = selected();
  const QRect content = geometry().adjusted(0, barsHeight(), 0, 0);
  const bool wanted = current && current->showsMenuBar() && MainMenu::menu() != nullptr;
  if (!setMenuBarShown(*this, wanted))
    return;
  setContentGeometry(content);
  showSelected(); // the limits, with the bar
}

void TabFrame::embed(WindowHost& host)
{
  if (host.parentWidget() == this)
    return;
  host.setParent(this, Qt::Widget);
  // One bar per frame: the frame's. The frame keeps the limits too: a host left with the
  // least size it had as a window, bar included, would stand taller than the room the
  // frame gives it, and its clicks would land that far off what it draws.
  host.refreshMenuBar();
  host.setMinimumSize(0, 0);
  host.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  host.hide();
  layOut();
}

void TabFrame::release(WindowHost& host)
{
  if (host.parentWidget() != this)
    return;
  host.hide();
  ViewWidget::detach(host, Qt::Window);
  host.hide();
  host.refreshMenuBar();
}

NSSize TabFrame::leastSharedSize() const
{
  // Every tab shows in this one frame: made smaller than a tab's least size while another
  // tab is chosen, it would show that tab below its least once it is chosen again.
  NSSize least{0, 0};
  for (const auto& window : group_.windows()) {
    least.width = std::max(least.width, window->minSize().width);
    least.height = std::max(least.height, window->minSize().height);
  }
  return least;
}

void TabFrame::showSelected()
{
  refreshMenuBar();
  NSWindow* current = selected();
  for (QObject* child : children())
    if (auto* host = WindowHost::of(child))
      host->setVisible(&host->window() == current);
  if (current) {
    setWindowTitle(ShownAsWritten::windowTitle(current->title()));
    WindowHost::Style style;
    style.closable = current->styleMask().contains(NSWindowStyleMask::closable);
    style.miniaturizable = current->styleMask().contains(NSWindowStyleMask::miniaturizable);
    style.resizable = current->styleMask().contains(NSWindowStyleMask::resizable);
    style.staysOnTop = current->level() >= NSWindowLevel::floating;
    // The selected window's limits, with the bar above.
    const NSSize content = current->contentRect(current->frame()).size;
    const int bars = barsHeight();
    if (!style.resizable) {
      setFixedSize(int(std::lround(content.width)), int(std::lround(content.height)) + bars);
    } else {
      const NSSize least = leastSharedSize();
      const NSSize most = current->maxSize();
      setMinimumSize(int(std::lround(std::min(least.width, content.width))),
                     int(std::lround(std::min(least.height, content.height))) + bars);
      setMaximumSize(most.width > 0 ? int(std::lround(most.width)) : QWIDGETSIZE_MAX,
                     most.height > 0 ? int(std::lround(most.height)) + bars : QWIDGETSIZE_MAX);
    }
    const Qt::WindowFlags wanted = WindowHost::flags(style);
    if (windowFlags() != wanted && isVisible() && windowHandle()) {
      // A shown frame takes its new buttons in place: hidden and shown again at once, as
      // new widget flags would do, it can lose its window manager, which then leaves it
      // unmapped.
      overrideWindowFlags(wanted);
      windowHandle()->setFlags(wanted);
    } else if (windowFlags() != wanted) {
      // As for a window host: the new flags would make the position the frame's.
      const QRect geometry = this->geometry();
      setWindowFlags(wanted);
      setGeometry(geometry);
    }
  }
  layOut();
  bar_->update();
}

void TabFrame::setContentGeometry(const QRect& content)
{
  setGeometry(content.adjusted(0, -barsHeight(), 0, 0));
  layOut();
}

void TabFrame::layOut()
{
  // Qt delivers no resize to a frame that was never shown, so children are placed here.
  const QSize size = geometry().size();
  const int top = menuBarHeight();
  if (MenuBar* menus = menuBar())
    menus->setGeometry(0, 0, size.width(), top);
  bar_->setGeometry(0, top, size.width(), TabBar::height);
  for (QObject* child : children())
    if (auto* host = WindowHost::of(child))
      host->setGeometry(0, top + TabBar::height, size.width(), std::max(0, size.height() - top - TabBar::height));
  bar_->raise();
}

void TabFrame::reportGeometry()
{
  if (!isVisible())
    return;
  NSWindow* current = selected();
  if (!current)
    return;
  if (const auto decorations = desktopDecorations(*this))
    for (const auto& window : group_.windows())
      window->hostDecorationsChanged(*decorations);
  const QRect inner = geometry();
  const QRect content = inner.adjusted(0, barsHeight(), 0, 0);
  current->hostGeometryChanged(Geometry::screenRect(QRectF(content), NSPlatformSettings::shared().primaryScreenHeight()));
}

void TabFrame::resizeEvent(QResizeEvent*)
{
  layOut();
  reportGeometry();
}

void TabFrame::moveEvent(QMoveEvent*) { reportGeometry(); }

void TabFrame::showEvent(QShowEvent*)
{
  watchExposure(*this, [this] { reportGeometry(); });
  layOut();
  reportGeometry();
}

void TabFrame::changeEvent(QEvent* event)
{
  NSWindow* current = selected();
  if (current && event->type() == QEvent::ActivationChange && isActiveWindow())
    current->hostActivated();
  if (current && event->type() == QEvent::WindowStateChange) {
    current->hostMiniaturizeChanged(isMinimized());
    if (!isMinimized() && !isFullScreen())
      current->hostMaximizeChanged(isMaximized());
  }
  QWidget::changeEvent(event);
}

void TabFrame::closeEvent(QCloseEvent* event)
{
  // The close request belongs to the selected window; it closes the tab, or the
  // frame with its last window.
  event->ignore();
  Busy busy(*this);
  if (NSWindow* current = selected())
    current->hostCloseRequested();
}

} // namespace detail
