// The selection menu over a selection and over a highlight, the add-highlighter popup and
// the citation popup, light and dark,
// on a virtual display that the test starts itself; the pictures are kept under the
// build folder. Skipped where Xvfb cannot start. Waits are bounded guards against a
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
namespace highlighter_menu_picture_tests {

namespace {

bool near(QColor color, QColor wanted, int slack = 8)
{
  return std::abs(color.red() - wanted.red()) <= slack && std::abs(color.green() - wanted.green()) <= slack &&
         std::abs(color.blue() - wanted.blue()) <= slack;
}

// Whether some pixel of the area stands out from the colour around it: text or a mark drawn.
bool inked(const QImage& image, const QRect& area, QColor background)
{
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!near(QColor(image.pixel(x, y)), background, 60))
        return true;
  return false;
}

QImage picture(const std::string& name)
{
  const auto path = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / ("highlighter-" + name + ".png");
  return QImage(QString::fromStdString(path.string()));
}

} // namespace

TEST(HighlighterMenuPictures, TheMenuShowsTheActiveRingAndThePopupsTheirColoursLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::remove(dir / "highlighter-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_HIGHLIGHTER_MENU_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(120000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((dir / "highlighter-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  ASSERT_TRUE(places.count("swatch") && places.count("menu") && places.count("add-button") &&
              places.count("color-label") && places.count("crossed") && places.count("highlight-label"));

  for (const char* look : {"light", "dark"}) {
    SCOPED_TRACE(look);
    const QImage menu = picture(std::string("menu-") + look);
    ASSERT_FALSE(menu.isNull());
    // The menu's own background beside the swatches, white in light, dark in dark.
    const QColor background(menu.pixel(places.at("menu").right() - 4, places.at("swatch").center().y()));
    EXPECT_EQ(background.lightness() > 128, std::string(look) == "light") << background.name().toStdString();
    // The active highlighter's swatch: its ring at the top, its fill in the middle.
    const QRect swatch = places.at("swatch");
    const QColor fill(menu.pixel(swatch.left() + 20, swatch.top() + 20));
    EXPECT_FALSE(near(fill, background, 30)) << "a coloured fill: " << fill.name().toStdString();
    bool ring = false;
    for (int y = swatch.top(); y < swatch.top() + 4; ++y)
      ring = ring || !near(QColor(menu.pixel(swatch.left() + 18, y)), background, 30);
    EXPECT_TRUE(ring) << "the active swatch carries its ring";
    EXPECT_TRUE(inked(menu, places.at("color-label"), background)) << "the colour label names the active highlighter";

    // Over the highlight: its own swatch first, crossed through its middle, and the
    // colour label naming its highlighter.
    const QImage over = picture(std::string("highlight-") + look);
    ASSERT_FALSE(over.isNull());
    const QRect crossed = places.at("crossed");
    const QColor crossedFill(over.pixel(crossed.left() + 8, crossed.center().y()));
    EXPECT_FALSE(near(crossedFill, background, 30)) << "a coloured fill: " << crossedFill.name().toStdString();
    EXPECT_FALSE(near(QColor(over.pixel(crossed.center())), crossedFill, 30)) << "the cross in the middle";
    EXPECT_TRUE(inked(over, places.at("highlight-label"), background)) << "the label names the highlight's highlighter";

    const QImage add = picture(std::string("add-") + look);
    ASSERT_FALSE(add.isNull());
    const QRect button = places.at("add-button");
    const QColor addColour(add.pixel(button.left() + 4, button.center().y()));
    EXPECT_FALSE(near(addColour, QColor("#FFFFFF"), 20)) << "Add on the brand colour: " << addColour.name().toStdString();

    EXPECT_FALSE(picture(std::string("citation-") + look).isNull());
    EXPECT_FALSE(picture(std::string("manage-") + look).isNull());
  }
}

}  // namespace highlighter_menu_picture_tests
