#include "platform/appkit/views/detail/PopoverWindow.h"

#include "platform/appkit/accessibility/NSAccessibilityConstants.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/ViewWidget.h"
#include "platform/appkit/views/detail/WindowHost.h"
#include "platform/appkit/views/detail/WindowOutline.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>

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
  outline_ = new WindowOutline(*this); // the host's child: Qt deletes it with the host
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
  const QRegion shape(path.toFillPolygon().toPolygon());
  if (auto frameView = contentView()->superview())
    frameView->widget().setMask(shape);
  // The window's own shape too: without a compositor a see-through background shows
  // black.
  host().setMask(shape);
  outline_->setEdge(path, QSize(int(std::lround(layout.frame.width())), int(std::lround(layout.frame.height()))));
}

} // namespace detail
