// The Highlights & Notes tab on a virtual display that the test starts itself, light and
// dark: the tab loading, an open chapter, a row under the pointer, the filter bar with
// its ring and its popup, a row's menu and the empty screens. The pictures are kept
// under the build folder; the tab's and the list's grounds, the colour bar, the current
// mark, the light texts on a hovered row, the ring and the popup's swatches are checked
// by pixel, and Clear's place beside the notes button. Skipped
// where Xvfb cannot start. Waits are bounded guards against a hang, never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace highlights_screen_picture_tests {

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 8)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QImage picture(const std::string& what, const char* look)
{
  return QImage(QString::fromStdString((folder / ("highlights-" + what + "-" + look + ".png")).string()));
}

std::string nameOf(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

} // namespace

TEST(HighlightsScreenPictures, TheTabItsBarItsMenuAndItsEmptyScreensLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  std::filesystem::remove(folder / "highlights-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_HIGHLIGHTS_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "highlights-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name : {"chapter:bar", "chapter:mark", "chapter:header", "chapter:list", "filter-bar:ringed",
                           "filter-bar:plain", "filter-bar:notes", "filter-bar:clear", "filter-popup:swatch",
                           "hovered:date", "hovered:note", "hovered:passage", "loading:header"})
    ASSERT_TRUE(places.count(name)) << name;
  EXPECT_FALSE(places.at("filter-bar:notes").intersects(places.at("filter-bar:clear")))
      << "Clear stands clear of the notes button";

  const struct {
    const char* look;
    const char* mark;   // "ThemeColor7A"
    const char* ground; // "PaletteTOCBackground", the tab's own
    const char* list;   // "PaletteAllOnes", the list's
  } looks[] = {{"light", "#006C94", "#F6F8FC", "#FFFFFF"}, {"dark", "#00A7DB", "#202226", "#000000"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    for (const char* what : {"loading", "chapter", "hovered", "menu", "filter-bar", "filter-popup",
                             "empty-highlighter", "empty-notes", "empty", "unavailable"})
      ASSERT_FALSE(picture(what, each.look).isNull()) << what;

    // The tab's ground shows around the indicator while it loads; the list's ground is
    // the rows' own.
    const auto loading = picture("loading", each.look);
    const QRect header = places.at("loading:header");
    const QPoint bare(header.left() + 20, header.bottom() + 30);
    EXPECT_TRUE(near(QColor(loading.pixel(bare)), QColor(each.ground), 3)) << "the tab's ground " << nameOf(loading, bare);
    const auto chapter = picture("chapter", each.look);
    const QRect list = places.at("chapter:list");
    const QPoint belowRows(list.left() + 20, list.bottom() - 10);
    EXPECT_TRUE(near(QColor(chapter.pixel(belowRows)), QColor(each.list), 3))
        << "the list's ground " << nameOf(chapter, belowRows);

    // On the accent-coloured ground of a row under the pointer every text is light.
    const auto hovered = picture("hovered", each.look);
    for (const char* text : {"hovered:date", "hovered:note", "hovered:passage"}) {
      const QRect field = places.at(text);
      const QColor ground(hovered.pixel(field.right() - 1, field.top() + 1));
      const auto distance = [&](QColor c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue());
      };
      QColor ink = ground; // the pixel that stands out most: the text's own colour
      for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
          if (const QColor c(hovered.pixel(x, y)); distance(c) > distance(ink))
            ink = c;
      EXPECT_GT(qGray(ink.rgb()), qGray(ground.rgb()) + 60)
          << text << ": " << ink.name().toStdString() << " on " << ground.name().toStdString();
    }

    const QPoint bar = places.at("chapter:bar").center();
    EXPECT_EQ(QColor(chapter.pixel(bar)), QColor("#F4ED75")) << "the colour bar " << nameOf(chapter, bar);
    const QPoint mark = places.at("chapter:mark").center();
    EXPECT_TRUE(near(QColor(chapter.pixel(mark)), QColor(each.mark))) << "the current mark " << nameOf(chapter, mark);
    // The filtered swatch carries its ring one point in from its edge; the others do not.
    const auto filtered = picture("filter-bar", each.look);
    const auto yellowish = [](QColor c) { return c.red() - c.blue() > 70 && c.green() - c.blue() > 70; };
    const QRect ringed = places.at("filter-bar:ringed");
    const QRect plain = places.at("filter-bar:plain");
    EXPECT_TRUE(yellowish(QColor(filtered.pixel(ringed.left() + 1, ringed.center().y()))))
        << "the ring " << nameOf(filtered, {ringed.left() + 1, ringed.center().y()});
    EXPECT_FALSE(yellowish(QColor(filtered.pixel(plain.left() + 1, plain.center().y()))))
        << "no ring " << nameOf(filtered, {plain.left() + 1, plain.center().y()});
    const auto popup = picture("filter-popup", each.look);
    const QPoint swatch = places.at("filter-popup:swatch").center();
    EXPECT_TRUE(near(QColor(popup.pixel(swatch)), QColor("#F4ED75"), 12)) << "the popup's swatch " << nameOf(popup, swatch);
  }
}

}  // namespace highlights_screen_picture_tests
