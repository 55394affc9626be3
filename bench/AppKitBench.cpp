// Laying out and drawing a window of 2,000 views offscreen; the goal is a frame in
// under 16 ms. The arguments are the cells' corner radius (0: square, plain fills) and
// whether every cell has a colour of its own (no two rounded cells alike).
#include "platform/appkit/layers/CALayer.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/make.h"
#include "platform/appkit/testing/FrameCapture.h"
#include "platform/appkit/testing/OffscreenApplication.h"

#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<NSWindow> windowOfViews(int rows, int columns, CGFloat cornerRadius, bool distinct)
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
      const CGFloat shade = distinct ? CGFloat(r * columns + c) / (rows * columns) : 0.2;
      cell->layer()->setBackgroundColor(CGColor{shade, 0.4, 0.8, 1});
      cell->layer()->setBorderColor(CGColor{0, 0, 0, 1});
      cell->layer()->setBorderWidth(1);
      cell->layer()->setCornerRadius(cornerRadius);
      row->addSubview(cell);
    }
  }
  return window;
}

void BM_LayoutAndDraw2000Views(benchmark::State& state)
{
  // 40 rows, each a row view and 49 cells: 2,000 views.
  auto window = windowOfViews(40, 50, CGFloat(state.range(0)), state.range(1) != 0);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    window->setContentSize({wide ? 1010.0 : 1000.0, 800});
    auto frame = FrameCapture::of(*window);
    benchmark::DoNotOptimize(frame.pixel(10, 10));
  }
}
BENCHMARK(BM_LayoutAndDraw2000Views)->Args({0, 0})->Args({3, 0})->Args({3, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  OffscreenApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
