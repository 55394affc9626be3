#pragma once

#include <QWidget>

class NSView;

namespace detail {

// What a view paints outside its own rectangle (its shadow, sublayers reaching past its
// bounds), which Qt would clip from the view's widget: a transparent sibling of that
// widget, stacked right under it, so that the shadow lies over the views below the
// view (native widgets among them) and under the view itself and those above it.
// A shadow that spreads past the superview's rectangle (a drop-down list as wide as
// the box that holds it) is held further up, by the nearest ancestor that has room for
// it, stacked right under the carrier: the ancestor's subview that holds the view.
// Mouse input passes through it.
class OverhangWidget : public QWidget {
public:
  OverhangWidget(NSView& caster, QWidget& carrier);

  QWidget* carrier() const { return carrier_; }
  void setCarrier(QWidget& carrier) { carrier_ = &carrier; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  NSView& caster_;
  QWidget* carrier_;
};

} // namespace detail
