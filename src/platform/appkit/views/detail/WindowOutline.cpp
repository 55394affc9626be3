#include "platform/appkit/views/detail/WindowOutline.h"

#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <QPainter>

namespace detail {

WindowOutline::WindowOutline(NSWindow& window) : QWidget(&window.host()), window_(window)
{
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  show();
}

void WindowOutline::setEdge(const QPainterPath& edge, QSize size, qreal width)
{
  edge_ = edge;
  width_ = width;
  setGeometry(QRect(QPoint(0, 0), size));
  raise();
  update();
}

void WindowOutline::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const auto appearance = window_.effectiveAppearance();
  const bool dark = appearance && appearance->isDark();
  painter.setPen(QPen(dark ? QColor(255, 255, 255, 48) : QColor(0, 0, 0, 56), width_));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(edge_);
}

} // namespace detail
