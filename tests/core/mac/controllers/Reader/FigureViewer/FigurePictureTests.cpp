// The figure viewer, the figure menu and the chooser tiles, light and dark, on a virtual
// display that the test starts itself; the pictures are kept under the build folder.
// Skipped where Xvfb cannot start. Waits are bounded guards against a hang, never timing.
#include "support/IconInk.h"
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

} // namespace

TEST(FigurePictures, TheViewerMenuAndTilesLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / "figures";
  std::filesystem::create_directories(dir);
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_FIGURE_SCREENS, {QString::fromStdString(dir.string())});
  ASSERT_TRUE(screen.waitForFinished(60000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardError().toStdString();
  const auto places = placesIn(screen.readAllStandardOutput());
  for (const char* place : {"zoom-in", "zoom-out", "figure", "tile-focus", "tile-inner"})
    ASSERT_TRUE(places.count(place)) << place << " was not reported";

  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    for (const char* name : {"viewer", "viewer-zoomed", "help", "menu", "menu-decks", "tiles"})
      ASSERT_FALSE(picture(dir, name, dark).isNull()) << name;

    const QImage viewer = picture(dir, "viewer", dark);
    const QRect zoom = places.at("zoom-in");
    EXPECT_TRUE(near(QColor(viewer.pixel(zoom.center().x(), zoom.top() + 3)), resolved(paletteZoomBackground(), dark)))
        << "the zoom button's background";
    for (const char* zoom : {"zoom-in", "zoom-out"})
      EXPECT_GT(inkShare(viewer, places.at(zoom)), 0.04) << zoom << ": its magnifier stands out from its button";
    // The vector figure is drawn: its red square lies in the middle of the image.
    const QRect figure = places.at("figure");
    EXPECT_TRUE(near(QColor(viewer.pixel(figure.center())), QColor(255, 0, 0))) << "a drawn SVG pixel";

    const QImage tiles = picture(dir, "tiles", dark);
    const QRect focus = places.at("tile-focus");
    EXPECT_TRUE(near(QColor(tiles.pixel(focus.left() + 1, focus.center().y())), resolved(paletteBrandPrimary(), dark)))
        << "the focus frame in the brand colour";
  }
}
