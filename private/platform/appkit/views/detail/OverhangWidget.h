#pragma once

#include <QWidget>

class NSView;

namespace detail {

// What a view paints outside its own rectangle (its shadow, sublayers reaching past its
// bounds), which Qt would clip from the view's widget: a transparent sibling of that
// widget, stacked right under it, so that the shadow lies over the views below the
// view (native widgets among them) and under the view itself and those above it.
// Mouse input passes through it.
class OverhangWidget : public QWidget {
public:
  explicit OverhangWidget(NSView& caster);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  NSView& caster_;
};

} // namespace detail
