// The reader's toolbar with a hover circle, its more-options popup and the reader
// overview, light and dark, on a virtual display that the test starts itself; the
// pictures are kept under the build folder. Skipped where Xvfb cannot start. Waits are
// bounded guards against a hang, never timing.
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
namespace reader_toolbar_picture_tests {

namespace {

bool near(QColor color, QColor wanted)
{
  return std::abs(color.red() - wanted.red()) <= 8 && std::abs(color.green() - wanted.green()) <= 8 &&
         std::abs(color.blue() - wanted.blue()) <= 8;
}

// A place measured in the window's content, moved below whatever the picture holds
// above the content (a menu bar).
QRect inPicture(QRect place, const QRect& content, const QImage& picture)
{
  return place.translated(0, picture.height() - content.height());
}

QImage picture(const std::filesystem::path& dir, const std::string& name)
{
  return QImage(QString::fromStdString((dir / (name + ".png")).string()));
}

} // namespace

TEST(ReaderToolbarPictures, TheHoverCircleTheMenuAndTheOverviewRingLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::remove(dir / "toolbar-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_READER_TOOLBAR_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(120000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((dir / "toolbar-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  ASSERT_TRUE(places.count("menu-button") && places.count("menu-row") && places.count("overview-toc") &&
              places.count("overview-workbook") && places.count("overview-bookmark") &&
              places.count("reader-content") && places.count("menu-content"));

  const struct {
    const char* look;
    const char* circle;     // "PaletteCircleOver"
    const char* background; // "PaletteAllOnes"
    const char* ring;       // "ThemeColor4B"
  } looks[] = {{"light", "#DFE4EB", "#FFFFFF", "#F58525"}, {"dark", "#46494D", "#000000", "#B0430C"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    const auto toolbar = picture(dir, std::string("toolbar-") + each.look);
    ASSERT_FALSE(toolbar.isNull());
    // Inside the circle, clear of the three dots.
    const QRect button = inPicture(places.at("menu-button"), places.at("reader-content"), toolbar);
    const QColor circle(toolbar.pixel(button.center().x(), button.top() + 6));
    EXPECT_TRUE(near(circle, QColor(each.circle))) << circle.name().toStdString();
    const QColor beside(toolbar.pixel(button.left() - 30, button.center().y()));
    EXPECT_FALSE(near(beside, QColor(each.circle))) << "only under the pointer: " << beside.name().toStdString();

    const auto menu = picture(dir, std::string("more-options-") + each.look);
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu.width(), 260);
    const QRect row = inPicture(places.at("menu-row"), places.at("menu-content"), menu);
    const QColor ground(menu.pixel(row.right() - 4, row.center().y()));
    EXPECT_TRUE(near(ground, QColor(each.background))) << ground.name().toStdString();

    const auto overview = picture(dir, std::string("overview-") + each.look);
    ASSERT_FALSE(overview.isNull());
    const QRect mark = inPicture(places.at("overview-toc"), places.at("reader-content"), overview);
    const QColor ring(overview.pixel(mark.center().x(), mark.top() + 2));
    EXPECT_TRUE(near(ring, QColor(each.ring))) << ring.name().toStdString();
    const QColor disc(overview.pixel(mark.left() + 8, mark.center().y()));
    EXPECT_TRUE(near(disc, QColor("#FFFFFF"))) << disc.name().toStdString();
    // The untinted icons draw dark on their white discs in either look.
    for (const char* name : {"overview-toc", "overview-workbook", "overview-bookmark"}) {
      const QRect icon = inPicture(places.at(name), places.at("reader-content"), overview);
      int dark = 0;
      for (int y = icon.center().y() - 8; y <= icon.center().y() + 8; ++y)
        for (int x = icon.center().x() - 8; x <= icon.center().x() + 8; ++x)
          dark += QColor(overview.pixel(x, y)).lightness() < 100;
      EXPECT_GT(dark, 10) << name;
    }
  }
}

}  // namespace reader_toolbar_picture_tests
