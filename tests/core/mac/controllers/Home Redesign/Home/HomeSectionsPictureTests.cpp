// The home page's sections, light and dark, on a virtual display that the test starts
// itself; the pictures are kept under the build folder. Skipped where Xvfb cannot
// start. Waits are bounded guards against a hang, never timing.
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

bool near(QColor color, QColor wanted)
{
  return std::abs(color.red() - wanted.red()) <= 8 && std::abs(color.green() - wanted.green()) <= 8 &&
         std::abs(color.blue() - wanted.blue()) <= 8;
}

QImage picture(const std::filesystem::path& dir, const std::string& name, bool dark)
{
  return QImage(QString::fromStdString((dir / (name + (dark ? "-dark.png" : "-light.png"))).string()));
}

TEST(HomeSectionsPictures, TheSectionsLightAndDark)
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
  screen.start(LEXISHELF_HOME_SECTIONS_SCREEN, {QString::fromStdString(dir.string())});
  ASSERT_TRUE(screen.waitForFinished(60000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardError().toStdString();
  const auto places = placesIn(screen.readAllStandardOutput());
  for (const char* place : {"banner-icon", "banner-card", "recent-first", "recent-second", "side-overlay"})
    ASSERT_TRUE(places.count(place)) << place << " was not reported";

  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    for (const char* name : {"banner", "recent", "library-row", "study-row", "side"})
      ASSERT_FALSE(picture(dir, name, dark).isNull()) << name;

    // The icon's circle: the brand's background colour in light, its icon colour in dark.
    const QImage banner = picture(dir, "banner", dark);
    const QRect icon = places.at("banner-icon");
    const QColor circle(banner.pixel(icon.left() + 5, icon.center().y()));
    EXPECT_TRUE(near(circle, resolved(dark ? paletteBrandHomeIconColor() : paletteBrandHomeIconBackground(), dark)))
        << circle.name().toStdString();
    const QRect card = places.at("banner-card");
    EXPECT_TRUE(near(QColor(banner.pixel(card.right() - 60, card.bottom() - 8)), resolved(paletteAllOnes(), dark)))
        << "the card";

    const QImage recent = picture(dir, "recent", dark);
    for (const char* place : {"recent-first", "recent-second"}) {
      const QRect at = places.at(place);
      EXPECT_TRUE(near(QColor(recent.pixel(at.right() - 20, at.top() + 60)), resolved(paletteAllOnes(), dark)))
          << place << " shown on its white card";
    }

    // The overlay tints the picture a deep blue.
    const QImage side = picture(dir, "side", dark);
    const QRect overlay = places.at("side-overlay");
    const QColor tint(side.pixel(overlay.right() - 10, overlay.top() + 10));
    EXPECT_GT(tint.blue(), tint.red() + 20) << tint.name().toStdString();
    EXPECT_LT(tint.lightness(), 110) << tint.name().toStdString();
  }
}

} // namespace
