#include "platform/appkit/views/detail/OverhangWidget.h"

#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/detail/LayerPainter.h"
#include "platform/appkit/views/detail/ViewWidget.h"

#include <QPainter>

namespace detail {

OverhangWidget::OverhangWidget(NSView& caster, QWidget& carrier) : caster_(caster), carrier_(&carrier)
{
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void OverhangWidget::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The painting reads the superview's widget coordinates.
  const auto superview = caster_.superview();
  if (!superview || !parentWidget() || !parentWidget()->isAncestorOf(&superview->widget()))
    return;
  QPoint origin;
  if (&superview->widget() != parentWidget())
    origin = superview->widget().mapTo(parentWidget(), QPoint());
  painter.translate(QPointF(origin - pos()));
  LayerPainter::paintOverhangOf(painter, caster_);
}

} // namespace detail
