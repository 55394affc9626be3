#pragma once

#include <QPainterPath>
#include <QWidget>

class NSWindow;

namespace detail {

// A thin line around the edge of a frameless window (a popover's bubble, a sheet, a
// popup with no frame of the desktop's), drawn over everything in it. A child of the window's host, so no
// view covers it; clicks pass through. It also smooths the edge of a clipped shape.
class WindowOutline : public QWidget {
public:
  explicit WindowOutline(NSWindow& window);

  // The edge in the window's pixels (y down), with the window's size, stroked with a
  // line of the given width.
  void setEdge(const QPainterPath& edge, QSize size, qreal width = 1);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  NSWindow& window_;
  QPainterPath edge_;
  qreal width_ = 1;
};

} // namespace detail
