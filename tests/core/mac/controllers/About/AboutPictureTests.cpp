// The About window's content, light and dark, on a virtual display that the test
// starts itself; the pictures are kept under the build folder. Skipped where Xvfb
// cannot start. Waits are bounded guards against a hang, never timing.
#include "support/ResolvedColour.h"
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include "core/mac/ui/PaletteColors.h"
#include "platform/appkit/app/NSApplication.h"
#include "platform/appkit/graphics/NSAppearance.h"
#include "platform/appkit/graphics/NSColor.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>

#include <filesystem>
#include <string>

namespace {

bool near(QColor color, QColor wanted, int slack = 24)
{
  return std::abs(color.red() - wanted.red()) <= slack && std::abs(color.green() - wanted.green()) <= slack &&
         std::abs(color.blue() - wanted.blue()) <= slack;
}

int pixelsNear(const QImage& picture, const QRect& area, QColor wanted)
{
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += near(QColor(picture.pixel(x, y)), wanted) ? 1 : 0;
  return count;
}

int pixelsAwayFrom(const QImage& picture, const QRect& area, QColor background)
{
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += near(QColor(picture.pixel(x, y)), background, 40) ? 0 : 1;
  return count;
}

} // namespace

TEST(AboutPictures, TheTextsReadOnTheirBackgroundAndTheIconShowsLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_ABOUT_SCREEN, {QString::fromStdString(dir.string())});
  ASSERT_TRUE(screen.waitForFinished(60000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardError().toStdString();
  const auto places = placesIn(screen.readAllStandardOutput());
  for (const char* place : {"name", "version", "icon", "terms", "privacy", "background"})
    ASSERT_TRUE(places.count(place)) << place << " was not reported";

  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    SCOPED_TRACE(look);
    const QImage picture(QString::fromStdString((dir / ("about-" + look + ".png")).string()));
    ASSERT_FALSE(picture.isNull());
    const QColor background(picture.pixel(places.at("background").center()));
    EXPECT_EQ(background.lightness() > 128, !dark) << background.name().toStdString();
    const QColor text = resolved(paletteBrighterText(), dark);
    for (const char* place : {"name", "version", "terms"})
      EXPECT_GT(pixelsNear(picture, places.at(place), text), 8) << place << " in \"PaletteBrighterText\"";
    EXPECT_GT(pixelsAwayFrom(picture, places.at("icon"), background), 200) << "the icon is drawn";
    EXPECT_GT(pixelsAwayFrom(picture, places.at("privacy"), background), 40)
        << "a link without its address still shows its plain title";
  }
}
