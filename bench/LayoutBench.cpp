// Constraint layout of a window of 500 views held by 2,000 constraints: a grid of 25
// rows of 20 cells, each cell placed after its neighbour, under the row's top, and as
// wide and high as the row's first cell. Goals: a layout from scratch (every
// constraint added to a new solver, solved, every frame set) under 20 ms, and a
// re-layout after one constant changes under 1 ms.
//
// Each runs beside its plainest baseline, the same frames computed directly and set
// on 500 plain views, and reports the ratio as the counter "x baseline".
#include "platform/appkit/views/NSLayoutConstraint.h"
#include "platform/appkit/views/NSView.h"
#include "platform/appkit/views/NSWindow.h"
#include "platform/appkit/views/detail/LayoutEngine.h"
#include "platform/appkit/views/make.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int rows = 25, columns = 20;
constexpr CGFloat gap = 4, rowPitch = 30, windowHeight = rows * rowPitch;

struct Grid {
  std::shared_ptr<NSWindow> window;
  std::vector<std::shared_ptr<NSView>> cells;
  std::vector<std::shared_ptr<NSLayoutConstraint>> firstWidths;
};

Grid constrainedGrid()
{
  Grid grid;
  grid.window = make<NSWindow>(NSRect{0, 0, 1000, windowHeight});
  auto content = grid.window->contentView();
  std::vector<std::shared_ptr<NSLayoutConstraint>> all;
  for (int r = 0; r < rows; ++r) {
    std::shared_ptr<NSView> first, previous;
    for (int c = 0; c < columns; ++c) {
      auto cell = make<NSView>(NSRect{});
      cell->setTranslatesAutoresizingMaskIntoConstraints(false);
      content->addSubview(cell);
      grid.cells.push_back(cell);
      all.push_back(cell->topAnchor().constraintEqualTo(content->topAnchor(), r * rowPitch));
      all.push_back(previous ? cell->leadingAnchor().constraintEqualTo(previous->trailingAnchor(), gap)
                             : cell->leadingAnchor().constraintEqualTo(content->leadingAnchor(), gap));
      if (first) {
        all.push_back(cell->widthAnchor().constraintEqualTo(first->widthAnchor()));
        all.push_back(cell->heightAnchor().constraintEqualTo(first->heightAnchor()));
      } else {
        auto width = cell->widthAnchor().constraintEqualToConstant(40 + r);
        grid.firstWidths.push_back(width);
        all.push_back(width);
        all.push_back(cell->heightAnchor().constraintEqualToConstant(rowPitch - gap));
        first = cell;
      }
      previous = cell;
    }
  }
  NSLayoutConstraint::activate(all);
  content->layoutSubtreeIfNeeded();
  return grid;
}

// The same frames, worked out by hand, on 500 plain views.
struct PlainGrid {
  std::shared_ptr<NSWindow> window;
  std::vector<std::shared_ptr<NSView>> cells;

  PlainGrid()
  {
    window = make<NSWindow>(NSRect{0, 0, 1000, windowHeight});
    for (int i = 0; i < rows * columns; ++i) {
      cells.push_back(make<NSView>(NSRect{}));
      window->contentView()->addSubview(cells.back());
    }
  }

  void place(int row, CGFloat width)
  {
    for (int c = 0; c < columns; ++c)
      cells[std::size_t(row * columns + c)]->setFrame(
          {gap + c * (width + gap), windowHeight - row * rowPitch - (rowPitch - gap), width, rowPitch - gap});
  }
};

template <class Work>
double secondsOf(Work work)
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LayoutFromScratch(benchmark::State& state)
{
  Grid grid = constrainedGrid();
  PlainGrid plain;
  auto content = grid.window->contentView();
  double solved = 0, direct = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    // New widths everywhere, then a new engine that adds all 2,000 constraints.
    for (std::size_t r = 0; r < grid.firstWidths.size(); ++r)
      grid.firstWidths[r]->setConstant(40 + CGFloat(r) + (round % 2));
    solved += secondsOf([&] {
      grid.window->layoutEngine().setRoot(content.get());
      content->layoutSubtreeIfNeeded();
    });
    direct += secondsOf([&] {
      for (int r = 0; r < rows; ++r)
        plain.place(r, 40 + r + (round % 2));
    });
    benchmark::DoNotOptimize(grid.cells.back()->frame());
  }
  state.counters["solve ms"] = 1000 * solved / round;
  state.counters["baseline ms"] = 1000 * direct / round;
  state.counters["x baseline"] = solved / direct;
}
BENCHMARK(BM_LayoutFromScratch)->Unit(benchmark::kMillisecond);

// The solver's frames must be the hand-made ones, or the figures mean nothing.
bool sameFrames(const Grid& grid, PlainGrid& plain)
{
  for (int r = 0; r < rows; ++r)
    plain.place(r, grid.firstWidths[std::size_t(r)]->constant());
  for (std::size_t i = 0; i < grid.cells.size(); ++i)
    if (grid.cells[i]->frame() != plain.cells[i]->frame())
      return false;
  return true;
}

void BM_RelayoutAfterOneConstant(benchmark::State& state)
{
  Grid grid = constrainedGrid();
  PlainGrid plain;
  auto content = grid.window->contentView();
  if (!sameFrames(grid, plain)) {
    state.SkipWithError("the constraint layout differs from the direct one");
    return;
  }
  double solved = 0, direct = 0;
  int round = 0;
  for (auto _ : state) {
    ++round;
    const int row = round % rows;
    const CGFloat width = 40 + row + (round / rows) % 2;
    solved += secondsOf([&] {
      grid.firstWidths[std::size_t(row)]->setConstant(width);
      content->layoutSubtreeIfNeeded();
    });
    direct += secondsOf([&] { plain.place(row, width); });
    benchmark::DoNotOptimize(grid.cells.back()->frame());
  }
  state.counters["solve ms"] = 1000 * solved / round;
  state.counters["baseline ms"] = 1000 * direct / round;
  state.counters["x baseline"] = solved / direct;
}
BENCHMARK(BM_RelayoutAfterOneConstant)->Unit(benchmark::kMicrosecond);

} // namespace
