#include "platform/appkit/views/detail/OverhangWidget.h"

#include "platform/appkit/views/detail/LayerPainter.h"

#include <QPainter>

namespace detail {

OverhangWidget::OverhangWidget(NSView& caster) : caster_(caster)
{
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void OverhangWidget::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The painting reads the superview's widget coordinates.
  painter.translate(-QPointF(pos()));
  LayerPainter::paintOverhangOf(painter, caster_);
}

} // namespace detail
