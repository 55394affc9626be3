// The Display tab with Sepia chosen and the page options of a PDF, light and dark, on a
// virtual display that the test starts itself; the pictures are kept under the build
// folder. Skipped where Xvfb cannot start. Waits are bounded guards against a hang,
// never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace display_preferences_picture_tests {

namespace {

bool near(QColor color, QColor wanted, int slack = 10)
{
  return std::abs(color.red() - wanted.red()) <= slack && std::abs(color.green() - wanted.green()) <= slack &&
         std::abs(color.blue() - wanted.blue()) <= slack;
}

QImage picture(const std::string& name)
{
  const auto path = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / ("display-" + name + ".png");
  return QImage(QString::fromStdString(path.string()));
}

std::map<std::string, QRect> placesOf(const std::string& file)
{
  QFile placesFile(QString::fromStdString((std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / file).string()));
  if (!placesFile.open(QIODevice::ReadOnly))
    return {};
  return placesIn(placesFile.readAll());
}

// Pixels of an area that stand out from its ground, as text does.
int inkBetween(const QImage& picture, QColor ground, const QRect& area)
{
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += !near(QColor(picture.pixel(x, y)), ground, 60);
  return count;
}

} // namespace

TEST(DisplayPreferencesPictures, SepiaCarriesItsRingAndThePdfItsNoteLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::remove(dir / "display-places.txt");
  std::filesystem::remove(dir / "display-pdf-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_DISPLAY_PREFERENCES_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(180000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  const auto places = placesOf("display-places.txt");
  ASSERT_TRUE(places.count("sepia") && places.count("light"));
  const auto pdfPlaces = placesOf("display-pdf-places.txt");
  ASSERT_TRUE(pdfPlaces.count("note") && pdfPlaces.count("zoom") && pdfPlaces.count("zoom-slider") &&
              pdfPlaces.count("zoom-min") && pdfPlaces.count("zoom-max"));

  for (const char* look : {"light", "dark"}) {
    SCOPED_TRACE(look);
    const QImage sepia = picture(std::string("sepia-") + look);
    ASSERT_FALSE(sepia.isNull());
    const QRect button = places.at("sepia");
    // The ring in "ThemeColor6A" along the chosen button's edge, its tile "#E9DCD0".
    const QColor ring(sepia.pixel(button.left() + 1, button.center().y()));
    EXPECT_TRUE(near(ring, QColor("#007FAD"), 24)) << ring.name().toStdString();
    const QColor tile(sepia.pixel(button.left() + 8, button.top() + 8));
    EXPECT_TRUE(near(tile, QColor("#E9DCD0"))) << tile.name().toStdString();
    // The Light button is not chosen: no ring, its white tile.
    const QRect light = places.at("light");
    const QColor lightEdge(sepia.pixel(light.left() + 1, light.center().y()));
    EXPECT_FALSE(near(lightEdge, QColor("#007FAD"), 24)) << lightEdge.name().toStdString();
    EXPECT_TRUE(near(QColor(sepia.pixel(light.left() + 8, light.top() + 8)), QColor("#FFFFFF")));

    const QImage pdf = picture(std::string("pdf-") + look);
    ASSERT_FALSE(pdf.isNull());
    const QRect note = pdfPlaces.at("note");
    const QColor noteColour(pdf.pixel(note.right() - 4, note.top() + 3));
    const QColor beside(pdf.pixel(note.right() - 4, note.top() - 6));
    EXPECT_FALSE(near(noteColour, beside, 4)) << "the note stands on its own background: " << noteColour.name().toStdString();
    EXPECT_EQ(noteColour.lightness() > 128, std::string(look) == "light") << noteColour.name().toStdString();

    // "min" and "max" under the zoom slider's two ends: text in the first and last 30
    // points of the slider's width, nothing in the middle.
    const QRect slider = pdfPlaces.at("zoom-slider");
    const QRect min = pdfPlaces.at("zoom-min"), max = pdfPlaces.at("zoom-max");
    EXPECT_GT(min.top(), slider.bottom() - 2) << "under the slider";
    const QColor ground(pdf.pixel(slider.center().x(), min.center().y()));
    const int low = std::max(min.top(), max.top()), high = std::min(min.bottom(), max.bottom());
    const auto ink = [&](int from, int to) {
      return inkBetween(pdf, ground, QRect(QPoint(from, low), QPoint(to, high)));
    };
    EXPECT_GT(ink(slider.left(), slider.left() + 30), 10) << "min";
    EXPECT_GT(ink(slider.right() - 30, slider.right()), 10) << "max";
    EXPECT_EQ(ink(slider.left() + 60, slider.right() - 60), 0) << "nothing between them";
  }
}

}  // namespace display_preferences_picture_tests
