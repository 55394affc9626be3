#include "platform/appkit/views/detail/PopoverWindow.h"

#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace detail {

namespace {

using PopoverLayout::Side;

// The bubble and its arrow in the window's pixels (y down).
QPainterPath bubblePath(const PopoverLayout::Result& layout)
{
  const qreal width = layout.frame.width();
  const qreal height = layout.frame.height();
  const NSRect b = layout.body;
  const QRectF body(b.minX(), height - b.maxY(), b.width(), b.height());
  QPainterPath path;
  path.addRoundedRect(body, PopoverLayout::cornerRadius, PopoverLayout::cornerRadius);
  const qreal half = PopoverLayout::arrowBase / 2;
  // The arrow's base reaches a point into the body, so that no seam shows.
  QPolygonF arrow;
  switch (layout.side) {
  case Side::above: { // below the body, pointing down
    const qreal x = layout.arrowPosition;
    arrow << QPointF(x - half, body.bottom() - 1) << QPointF(x, height) << QPointF(x + half, body.bottom() - 1);
    break;
  }
  case Side::below: { // above the body, pointing up
    const qreal x = layout.arrowPosition;
    arrow << QPointF(x - half, body.top() + 1) << QPointF(x, 0) << QPointF(x + half, body.top() + 1);
    break;
  }
  case Side::right: { // left of the body, pointing left
    const qreal y = height - layout.arrowPosition;
    arrow << QPointF(body.left() + 1, y - half) << QPointF(0, y) << QPointF(body.left() + 1, y + half);
    break;
  }
  case Side::left: { // right of the body, pointing right
    const qreal y = height - layout.arrowPosition;
    arrow << QPointF(body.right() - 1, y - half) << QPointF(width, y) << QPointF(body.right() - 1, y + half);
    break;
  }
  }
  QPainterPath arrowPath;
  arrowPath.addPolygon(arrow);
  arrowPath.closeSubpath();
  return path.united(arrowPath).simplified();
}

// The outline over the bubble's edge. The clip of the frame view cannot smooth its
// edge; this antialiased line does.
class Outline : public QWidget {
public:
  Outline(QWidget* parent, NSWindow& window) : QWidget(parent), window_(window)
  {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  void setPath(QPainterPath path)
  {
    path_ = std::move(path);
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = window_.effectiveAppearance() && window_.effectiveAppearance()->isDark();
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 48) : QColor(0, 0, 0, 56), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path_);
  }

private:
  NSWindow& window_;
  QPainterPath path_;
};

} // namespace

PopoverWindow::PopoverWindow() : NSPanel(NSRect{0, 0, 1, 1}, NSWindowStyleMask::borderless)
{
  setServesAnotherWindow();
  host().setShaped();
  host().setAttribute(Qt::WA_ShowWithoutActivating);
  setBackgroundColor(NSColor::windowBackgroundColor());
  auto container = std::make_shared<NSView>(NSRect{0, 0, 1, 1});
  container->setAccessibilityRole(NSAccessibilityPopoverRole);
  setContentView(container);
  auto* outline = new Outline(&host(), *this); // the host's child: Qt deletes it with the host
  outline->show();
  outline->raise();
  outline_ = outline;
}

PopoverWindow::~PopoverWindow() = default;

void PopoverWindow::setContent(const std::shared_ptr<NSView>& content)
{
  if (!content || content_.lock() == content)
    return;
  if (auto old = content_.lock())
    old->removeFromSuperview();
  content_ = content;
  content->setAutoresizingMask({});
  contentView()->addSubview(content);
}

void PopoverWindow::apply(const PopoverLayout::Result& layout)
{
  layout_ = layout;
  setFrame(layout.frame);
  if (auto content = content_.lock())
    content->setFrame(layout.body);
  const QPainterPath path = bubblePath(layout);
  if (auto frameView = contentView()->superview())
    frameView->widget().setMask(QRegion(path.toFillPolygon().toPolygon()));
  outline_->setGeometry(0, 0, int(std::lround(layout.frame.width())), int(std::lround(layout.frame.height())));
  static_cast<Outline*>(outline_)->setPath(path);
  outline_->raise();
}

} // namespace detail
