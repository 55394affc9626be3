// Laying out and drawing a window of 2,000 views offscreen, against the same tree of
// plain Qt widgets in box layouts painting the same rectangles, borders and corners;
// the goal is a frame in under 16 ms. The arguments are the cells' corner radius (0:
// square, plain fills) and whether every cell has a colour of its own (no two rounded
// cells alike).
#include "Baseline.h"

#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/testing/FrameCapture.h"

#include <benchmark/benchmark.h>

#include <QBoxLayout>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

// 40 rows, each a row view and 49 cells: 2,000 views.
constexpr int rows = 40, columns = 50;

CGFloat shadeOf(int r, int c, bool distinct) { return distinct ? CGFloat(r * columns + c) / (rows * columns) : 0.2; }

std::shared_ptr<NSWindow> windowOfViews(CGFloat cornerRadius, bool distinct)
{
  auto window = make<NSWindow>(NSRect{0, 0, 1000, 800});
  auto content = window->contentView();
  const CGFloat w = 1000.0 / columns, h = 800.0 / rows;
  for (int r = 0; r < rows; ++r) {
    auto row = make<NSView>(NSRect{0, r * h, 1000, h});
    row->setAutoresizingMask({NSAutoresizingMaskOptions::width});
    content->addSubview(row);
    for (int c = 0; c < columns - 1; ++c) {
      auto cell = make<NSView>(NSRect{c * w, 1, w - 2, h - 2});
      cell->setAutoresizingMask({NSAutoresizingMaskOptions::width | NSAutoresizingMaskOptions::minXMargin |
                                 NSAutoresizingMaskOptions::maxXMargin});
      cell->setWantsLayer(true);
      cell->layer()->setBackgroundColor(CGColor{shadeOf(r, c, distinct), 0.4, 0.8, 1});
      cell->layer()->setBorderColor(CGColor{0, 0, 0, 1});
      cell->layer()->setBorderWidth(1);
      cell->layer()->setCornerRadius(cornerRadius);
      row->addSubview(cell);
    }
  }
  return window;
}

// The plainest Qt form of a cell: one antialiased rounded rectangle with a 1-pixel
// border inside its bounds.
class PlainCell : public QWidget {
public:
  PlainCell(const QColor& color, qreal radius) : color_(color), radius_(radius) {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
  }

private:
  QColor color_;
  qreal radius_;
};

// The same rows of cells as plain widgets: 20-pixel rows, 18-pixel cells 2 pixels
// apart. Box layouts hand a change of width to the cells alone, where the views share
// it evenly between each cell's width and margins, so wide frames differ by a few
// pixels; the work is the same.
std::unique_ptr<QWidget> windowOfWidgets(qreal cornerRadius, bool distinct)
{
  auto window = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (int r = 0; r < rows; ++r) {
    auto* row = new QWidget;
    auto* cells = new QHBoxLayout(row);
    cells->setContentsMargins(0, 1, 22, 1);
    cells->setSpacing(2);
    for (int c = 0; c < columns - 1; ++c)
      cells->addWidget(new PlainCell(QColor::fromRgbF(float(shadeOf(r, c, distinct)), 0.4f, 0.8f), cornerRadius));
    column->addWidget(row);
  }
  window->resize(1000, 800);
  return window;
}

// Resizes, lays out and renders the plain window into a fresh image, as FrameCapture
// does for views; answers the image.
QImage renderWidgets(QWidget& window, int width)
{
  window.resize(width, 800);
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void BM_LayoutAndDraw2000Views(benchmark::State& state)
{
  const CGFloat radius = CGFloat(state.range(0));
  const bool distinct = state.range(1) != 0;
  auto window = windowOfViews(radius, distinct);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    window->setContentSize({wide ? 1010.0 : 1000.0, 800});
    auto frame = FrameCapture::of(*window);
    benchmark::DoNotOptimize(frame.pixel(10, 10));
  }

  auto widgets = windowOfWidgets(radius, distinct);
  runBaseline(state, [&] {
    wide = !wide;
    const QImage image = renderWidgets(*widgets, wide ? 1010 : 1000);
    benchmark::DoNotOptimize(image.pixel(10, 10));
  });
  // Box layouts follow a resize of a hidden window only when it is rendered; make sure
  // the baseline lays its cells out anew on every frame.
  renderWidgets(*widgets, widgets->width() == 1000 ? 1010 : 1000);
  const QWidget* lastCell = widgets->findChildren<PlainCell*>().constLast();
  if (lastCell->geometry().right() + 1 != widgets->width() - 22)
    state.SkipWithError("the plain widgets were not laid out");
}
BENCHMARK(BM_LayoutAndDraw2000Views)
    ->Args({0, 0})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
