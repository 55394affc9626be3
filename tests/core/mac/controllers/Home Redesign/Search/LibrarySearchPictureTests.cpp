// The library search as the user sees it, light and dark, drawn on a virtual display that
// the test starts itself: the intro, the overlay, both result tabs, the empty tab, nothing
// found, the side panel beside My Library and the declarative page. The pictures are kept
// under the build folder; the header's gradient, the overlay's dimming and the chosen
// tab's line are checked by pixel. Skipped where Xvfb cannot start. Waits are bounded
// guards against a hang, never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 8)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QImage picture(const std::string& what, const char* look)
{
  const auto path = folder / ("library-search-" + what + "-" + look + ".png");
  return QImage(QString::fromStdString(path.string()));
}

std::string nameOf(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

} // namespace

TEST(LibrarySearchPictures, EveryScreenOfTheSearchLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  std::filesystem::remove(folder / "library-search-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_LIBRARY_SEARCH_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "library-search-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name : {"band", "overlay", "tab-line"})
    ASSERT_TRUE(places.count(name)) << name;

  const struct {
    const char* look;
    const char* top;    // "PaletteLibrarySelectTabColor"
    const char* bottom; // "ThemeColor9C"
    const char* line;   // "PaletteLinkText"; none where the dark variant is not fixed here
  } looks[] = {{"light", "#002244", "#24386E", "#006C94"}, {"dark", "#B2BEE0", "#D2D9ED", nullptr}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    for (const char* what : {"intro", "overlay", "titles", "book-content", "empty-tab", "no-results", "panel",
                             "declarative"})
      ASSERT_FALSE(picture(what, each.look).isNull()) << what;

    // The header band: the gradient's first and last rows.
    const auto intro = picture("intro", each.look);
    const QRect band = places.at("band");
    const QPoint top(band.left() + band.width() / 4, band.top() + 1);
    const QPoint bottom(band.left() + band.width() / 4, band.bottom() - 1);
    EXPECT_TRUE(near(QColor(intro.pixel(top)), QColor(each.top))) << "the band's top " << nameOf(intro, top);
    EXPECT_TRUE(near(QColor(intro.pixel(bottom)), QColor(each.bottom))) << "the band's bottom " << nameOf(intro, bottom);

    // Black at 0.7 over the page: 0.3 of the page's own colour.
    const QRect overlay = places.at("overlay");
    const QPoint spot(overlay.center().x(), overlay.bottom() - 20);
    const QColor undimmed(intro.pixel(spot));
    const QColor dimmed(picture("overlay", each.look).pixel(spot));
    const QColor expected = QColor::fromRgbF(float(undimmed.redF() * 0.3), float(undimmed.greenF() * 0.3),
                                             float(undimmed.blueF() * 0.3));
    EXPECT_TRUE(near(dimmed, expected, 12)) << dimmed.name().toStdString() << " over " << undimmed.name().toStdString();

    // The chosen tab's line.
    if (each.line) {
      const auto titles = picture("titles", each.look);
      const QPoint line = places.at("tab-line").center();
      EXPECT_TRUE(near(QColor(titles.pixel(line)), QColor(each.line))) << "the tab line " << nameOf(titles, line);
    }
  }
}
