// Drawing a page of the demo PDF fitted to the width of a view, as the reader does when
// a page comes into sight: the viewer works out the scale and draws the page on white
// paper. The baseline renders the same page at the same pixel size with Qt PDF alone and
// paints it onto white paper with a painter.

#include "Baseline.h"

#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutViewer.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutViewerWidget.h"
#include "support/lexivane/TestPdf.h"

#include <QPainter>
#include <QPdfDocument>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string pdf = std::string(LEXISHELF_RESOURCES_DIR) + "/demo-service/books/9780000000064.pdf";

// A view width that changes at each turn (more of them than the viewer keeps drawings
// of), so that every drawing is a new one, not a kept one.
double widthAt(std::size_t turn)
{
  return 1100 + static_cast<double>(turn % 200);
}

void drawingAPdfPageFittedToTheWidth(benchmark::State& state)
{
  FixedLayoutViewer viewer(FixedLayoutBook::open("bench", pdf, FixedLayoutBook::Format::pdf), {});
  viewer.setViewSize({widthAt(0), 900});
  viewer.fitToWidth();
  FixedLayoutViewerWidget::pageImage(viewer, 0); // the first drawing also reads the page and its fonts
  std::size_t turn = 0;
  for (auto _ : state) {
    viewer.setViewSize({widthAt(++turn), 900});
    benchmark::DoNotOptimize(FixedLayoutViewerWidget::pageImage(viewer, 0));
  }
  const auto drawings = viewer.drawingsMade() - 1;

  QPdfDocument document;
  document.load(QString::fromStdString(pdf));
  const auto page = document.pagePointSize(0);
  document.render(0, QSize(432, 648));
  turn = 0;
  runBaseline(state, [&] {
    const double width = widthAt(++turn);
    const QSize pixels(static_cast<int>(width), static_cast<int>(std::lround(page.height() * width / page.width())));
    QImage paper(pixels, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, document.render(0, pixels));
    benchmark::DoNotOptimize(paper);
  });
  state.counters["drawings"] = static_cast<double>(drawings);
}
BENCHMARK(drawingAPdfPageFittedToTheWidth)->UseRealTime()->Unit(benchmark::kMillisecond);

// A generated PDF of a thousand pages of text, written once into the build folder.
std::string thousandPagePdf()
{
  const auto file = std::filesystem::path(LEXISHELF_BENCH_OUTPUT_DIR) / "fixed-layout-bench" / "thousand-pages.pdf";
  if (std::filesystem::exists(file))
    return file.string();
  std::filesystem::create_directories(file.parent_path());
  TestPdf pdf;
  for (int page = 1; page <= 1000; ++page) {
    auto& lines = pdf.pages.emplace_back();
    lines.push_back("Page " + std::to_string(page));
    for (int line = 1; line <= 30; ++line)
      lines.push_back("Line " + std::to_string(line) + " of the tide tables, with the hours of high water.");
    if (page % 10 == 1)
      pdf.outline.push_back({"Chapter " + std::to_string(page / 10 + 1), page - 1, {}});
  }
  pdf.pageLabels = "0 << /S /r >> 10 << /S /D >>";
  const auto temporary = file.string() + ".part";
  pdf.write(temporary);
  std::filesystem::rename(temporary, file);
  return file.string();
}

// Opening a long PDF as the viewer does (its pages opened on a worker, the first one
// fitted to the view and drawn), from the file to the first drawn page. The baseline
// loads the file with Qt PDF and renders page one at the same size, nothing else.
void openingAThousandPagePdfToItsFirstDrawnPage(benchmark::State& state)
{
  const auto pdf = thousandPagePdf();
  QSize drawn;
  for (auto _ : state) {
    FixedLayoutViewer viewer(FixedLayoutBook::open("bench", pdf, FixedLayoutBook::Format::pdf), {});
    viewer.setViewSize({900, 1200});
    viewer.fitToWidth();
    drawn = FixedLayoutViewerWidget::pageImage(viewer, 0).size();
  }
  runBaseline(state, [&] {
    QPdfDocument document;
    document.load(QString::fromStdString(pdf));
    benchmark::DoNotOptimize(document.render(0, drawn));
  });
}
BENCHMARK(openingAThousandPagePdfToItsFirstDrawnPage)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
