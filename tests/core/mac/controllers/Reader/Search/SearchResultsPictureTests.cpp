// The reader's search results as a reader sees them, light and dark, drawn on a virtual
// display that the test starts itself: Content, Figures and Workbook each with a
// current hit, the Workbook tab empty with its study tip, and nothing found. The
// pictures are kept under the build folder; the current hit's bar, the line under a
// row, a highlight's colour bar, the Workbook list's ground and the study tip are
// checked by pixel. Skipped where Xvfb cannot start. Waits are bounded guards against a
// hang, never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace search_results_picture_tests {

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 6)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QImage picture(const std::string& what, const char* look)
{
  return QImage(QString::fromStdString((folder / ("search-" + what + "-" + look + ".png")).string()));
}

QColor middle(const QImage& image, const QRect& place) { return QColor(image.pixel(place.center())); }

} // namespace

TEST(SearchResultsPictures, EveryTabTheEmptyTabAndNothingFoundLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  std::filesystem::remove(folder / "search-results-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_SEARCH_RESULTS_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "search-results-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name :
       {"content-bar", "content-line", "figures-bar", "workbook-bar", "workbook-colour", "workbook-list", "study-tip"})
    ASSERT_TRUE(places.count(name)) << name;

  const struct {
    const char* look;
    const char* current; // "ThemeColor7A"
    const char* list;    // "PaletteAllOnes", the ground of the list under its rows
  } looks[] = {{"light", "#006C94", "#FFFFFF"}, {"dark", "#00A7DB", "#000000"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    for (const char* what : {"content", "figures", "workbook", "workbook-empty", "no-results"})
      ASSERT_FALSE(picture(what, each.look).isNull()) << what;

    const auto content = picture("content", each.look);
    const auto figures = picture("figures", each.look);
    const auto workbook = picture("workbook", each.look);
    const struct {
      const QImage& image;
      const char* place;
      QColor wanted;
    } pixels[] = {
        {content, "content-bar", QColor(each.current)},
        {figures, "figures-bar", QColor(each.current)},
        {workbook, "workbook-bar", QColor(each.current)},
        {content, "content-line", QColor("#DADADA")},
        {workbook, "workbook-colour", QColor("#F4ED75")},
    };
    const QRect list = places.at("workbook-list");
    const QPoint belowRows(list.left() + 20, list.bottom() - 10);
    EXPECT_TRUE(near(QColor(workbook.pixel(belowRows)), QColor(each.list), 3))
        << "the list's ground " << QColor(workbook.pixel(belowRows)).name().toStdString();
    for (const auto& pixel : pixels) {
      const QColor found = middle(pixel.image, places.at(pixel.place));
      EXPECT_TRUE(near(found, pixel.wanted)) << pixel.place << ": " << found.name().toStdString() << " for "
                                             << pixel.wanted.name().toStdString();
    }

    // The study tip is drawn: its text stands out from its own ground.
    const auto empty = picture("workbook-empty", each.look);
    const QRect tip = places.at("study-tip");
    ASSERT_TRUE(empty.rect().contains(tip)) << "the tip lies in the picture";
    const QColor corner(empty.pixel(tip.topLeft() + QPoint(1, 1)));
    bool marked = false;
    for (int y = tip.top(); y <= tip.bottom() && !marked; ++y)
      for (int x = tip.left(); x <= tip.right() && !marked; ++x)
        marked = !near(QColor(empty.pixel(x, y)), corner, 40);
    EXPECT_TRUE(marked) << "the study tip is blank";
  }
}

}  // namespace search_results_picture_tests
