// The navigation bar of a reader window, light and dark, on a virtual display that the
// test starts itself: the bar with a bookmarked page and the slider's bubble, the
// bookmarks tip and the go-to-page popup. The pictures are kept under the build folder;
// the slider's fill and empty track, the knob's ring and disc, the bookmarked tint and
// the panels' colours are checked by pixel. Skipped where Xvfb cannot start. Waits are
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
namespace nav_bar_screen_picture_tests {

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 8)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QImage picture(const std::string& what, const std::string& look)
{
  return QImage(QString::fromStdString((folder / ("navbar-screen-" + what + "-" + look + ".png")).string()));
}

std::string nameOf(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

bool anyPixelNear(const QImage& image, const QRect& area, QColor wanted)
{
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (image.rect().contains(x, y) && near(QColor(image.pixel(x, y)), wanted, 10))
        return true;
  return false;
}

} // namespace

TEST(NavBarScreenPictures, TheBarTheBubbleTheTipAndTheGoToPagePopupLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  std::filesystem::remove(folder / "navbar-screen-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_NAVBAR_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "navbar-screen-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name : {"knob", "bar", "bookmark", "content"})
    ASSERT_TRUE(places.count(name)) << name;

  const struct {
    const char* look;
    const char* filled;     // "ThemeColor4A"
    const char* empty;      // "PaletteSliderEmpty"
    const char* ring;       // "PaletteNavbarAndButtonsForeground"
    const char* disc;       // "PaletteAllOnes"
    const char* bookmarked; // "PaletteBrandPrimary"
    const char* panel;      // "PaletteDarkItemBorder", the bubble's and the tip's
    const char* text;       // "PaletteBrightText"
    const char* popup;      // "PaletteDefaultBackground"
  } looks[] = {{"light", "#00A7DB", "#8E8E8E", "#3C3C3C", "#FFFFFF", "#007FAD", "#FAFAFA", "#1C1C1C", "#F6F6F6"},
               {"dark", "#006C94", "#5B5E63", "#ECECEC", "#000000", "#00A7DB", "#3C3C3C", "#F6F6F6", "#262626"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    const auto bar = picture("bar", each.look);
    ASSERT_FALSE(bar.isNull());
    // Whatever the picture holds above the window's content (a menu bar) moves the places down.
    const int above = bar.height() - places.at("content").height();
    const QRect knob = places.at("knob").translated(0, above);
    const int trackY = places.at("bar").translated(0, above).center().y();
    const QPoint filled(knob.left() - 3, trackY);
    const QPoint empty(knob.right() + 3, trackY);
    EXPECT_TRUE(near(QColor(bar.pixel(filled)), QColor(each.filled))) << "filled up to the knob " << nameOf(bar, filled);
    EXPECT_TRUE(near(QColor(bar.pixel(empty)), QColor(each.empty))) << "empty after the knob " << nameOf(bar, empty);
    EXPECT_TRUE(anyPixelNear(bar, knob, QColor(each.ring))) << "the knob's ring";
    const int radius = std::min(knob.width(), knob.height()) / 2;
    const QPoint disc(knob.left() + radius, knob.top() + radius);
    EXPECT_TRUE(near(QColor(bar.pixel(disc)), QColor(each.disc))) << "the knob's disc " << nameOf(bar, disc);
    EXPECT_TRUE(anyPixelNear(bar, places.at("bookmark").translated(0, above), QColor(each.bookmarked)))
        << "the bookmarked tint";

    const auto bubble = picture("bubble", each.look);
    ASSERT_FALSE(bubble.isNull());
    EXPECT_TRUE(anyPixelNear(bubble, bubble.rect(), QColor(each.panel))) << "the bubble's panel";
    EXPECT_TRUE(anyPixelNear(bubble, bubble.rect(), QColor(each.text))) << "the bubble's text";

    const auto tip = picture("bookmark-tip", each.look);
    ASSERT_FALSE(tip.isNull());
    const QPoint tipPanel(tip.width() - 4, tip.height() / 2);
    EXPECT_TRUE(near(QColor(tip.pixel(tipPanel)), QColor(each.panel))) << "the tip's panel " << nameOf(tip, tipPanel);

    const auto popup = picture("go-to-page", each.look);
    ASSERT_FALSE(popup.isNull());
    const QPoint corner(4, popup.height() - 4);
    EXPECT_TRUE(near(QColor(popup.pixel(corner)), QColor(each.popup))) << "the popup's ground " << nameOf(popup, corner);
  }
}

}  // namespace nav_bar_screen_picture_tests
