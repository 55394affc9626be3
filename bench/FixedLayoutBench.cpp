// Drawing a page of the demo PDF fitted to the width of a view, as the reader does when
// a page comes into sight: the viewer works out the scale and draws the page on white
// paper. The baseline renders the same page at the same pixel size with Qt PDF alone.

#include "Baseline.h"

#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutViewerWidget.h"

#include <QGuiApplication>
#include <QPdfDocument>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const std::string pdf = std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf";

// Two view widths in turn, so that each drawing is a new one, not the kept one.
constexpr double widths[2] = {1200, 1204};

void drawingAPdfPageFittedToTheWidth(benchmark::State& state)
{
  FixedLayoutViewer viewer(FixedLayoutBook::open("bench", pdf, FixedLayoutBook::Format::pdf), {});
  viewer.setViewSize({widths[0], 900});
  viewer.fitToWidth();
  std::size_t turn = 0;
  for (auto _ : state) {
    viewer.setViewSize({widths[++turn % 2], 900});
    benchmark::DoNotOptimize(FixedLayoutViewerWidget::pageImage(viewer, 0));
  }
  const auto drawings = viewer.drawingsMade();

  QPdfDocument document;
  document.load(QString::fromStdString(pdf));
  const auto page = document.pagePointSize(0);
  runBaseline(state, [&] {
    const double width = widths[++turn % 2];
    const QSize pixels(static_cast<int>(width), static_cast<int>(std::lround(page.height() * width / page.width())));
    benchmark::DoNotOptimize(document.render(0, pixels));
  });
  state.counters["drawings"] = static_cast<double>(drawings);
}
BENCHMARK(drawingAPdfPageFittedToTheWidth)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
