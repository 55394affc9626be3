// The reader's Search panel as a reader sees it, light and dark, drawn on a virtual
// display that the test starts itself: the intro, the recent searches, five type-ahead
// rows under the pointer and from the keyboard, a search running, the result tabs and
// the library's form of the box. The pictures are kept under the build folder. Checked
// by pixel: the panel's ground, the open list hiding the intro beneath it, the row under
// the pointer, the focused row's ring, the lists' ground, and the letters of the book
// page's search marks standing out from the mark. Skipped where Xvfb cannot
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
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 6)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

// Over a ground, a colour at the given opacity.
QColor over(QColor ground, QColor color, double alpha)
{
  const auto mix = [&](int g, int c) { return int(std::lround(g + (c - g) * alpha)); };
  return QColor(mix(ground.red(), color.red()), mix(ground.green(), color.green()), mix(ground.blue(), color.blue()));
}

QImage picture(const std::string& what, bool dark)
{
  return QImage(
      QString::fromStdString((folder / ("search-panel-" + what + (dark ? "-dark.png" : "-light.png"))).string()));
}

std::string name(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

// The first point of the rectangle whose colour is not near the wanted one.
std::optional<QPoint> firstOther(const QImage& image, const QRect& area, QColor wanted, int tolerance)
{
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!near(QColor(image.pixel(x, y)), wanted, tolerance))
        return QPoint(x, y);
  return std::nullopt;
}

// The point of the rectangle farthest in colour from the ground: the heart of its ink.
QPoint inkmost(const QImage& image, const QRect& area, QColor ground)
{
  QPoint best = area.topLeft();
  int farthest = -1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c(image.pixel(x, y));
      const int d = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue());
      if (d > farthest) {
        farthest = d;
        best = QPoint(x, y);
      }
    }
  return best;
}

bool marked(const QImage& image, const QRect& area, QColor ground)
{
  return firstOther(image, area, ground, 40).has_value();
}

int distance(QColor a, QColor b)
{
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The first search mark of the book page left of `right`: a box of the mark's colour at
// least 8 wide and 12 high, measured along its top row and left column.
std::optional<QRect> firstMark(const QImage& image, int right, QColor mark)
{
  const auto isMark = [&](int x, int y) { return near(QColor(image.pixel(x, y)), mark, 8); };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < right; ++x) {
      if (!isMark(x, y))
        continue;
      int width = 0, height = 0;
      while (x + width < right && isMark(x + width, y))
        ++width;
      while (y + height < image.height() && isMark(x, y + height))
        ++height;
      if (width >= 8 && height >= 12)
        return QRect(x, y, width, height);
    }
  return std::nullopt;
}

} // namespace

TEST(SearchPanelPictures, IntroRecentsRowsSearchingTabsAndTheLibraryFormLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  std::filesystem::remove(folder / "search-panel-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_SEARCH_PANEL_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "search-panel-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* place : {"recents", "field", "panel", "panel-card", "list", "row-0", "row-1", "row-2", "row-3", "row-4",
                            "show-all", "intro-workbook", "intro-workbook-image", "searching-text", "tab-bar", "wrapped-hit",
                            "library-list", "library-show-all-1", "library-show-all-2", "library-row-0",
                            "library-author"})
    ASSERT_TRUE(places.count(place)) << place;

  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const QColor ground = resolved(paletteTOCBackground(), dark);
    const QColor white = resolved(paletteAllOnes(), dark);
    const QColor hover = resolved(paletteHoverBackgroundColor(), dark);
    for (const char* what : {"intro", "recents", "rows", "focused-row", "searching", "tabs", "library"})
      ASSERT_FALSE(picture(what, dark).isNull()) << what;

    // The panel's own ground shows in the margin around its card.
    const auto intro = picture("intro", dark);
    const QRect panel = places.at("panel");
    const QPoint margin(panel.left() + 1, panel.center().y());
    EXPECT_TRUE(near(QColor(intro.pixel(margin)), ground, 8)) << "the panel's ground " << name(intro, margin);

    // The field's placeholder and typed text take the look's colours while it edits.
    const QRect field = places.at("field");
    const QRect fieldText(field.left() + 24, field.top() + 4, field.width() - 60, field.height() - 8);
    const QColor fieldGround = resolved(paletteAllOnes(), dark);
    const QPoint placeholder = inkmost(intro, fieldText, fieldGround);
    EXPECT_TRUE(near(QColor(intro.pixel(placeholder)), resolved(paletteUnselectedButton(), dark), 24))
        << "the placeholder " << name(intro, placeholder);
    const QPoint typed = inkmost(picture("rows", dark), fieldText, fieldGround);
    EXPECT_TRUE(near(QColor(picture("rows", dark).pixel(typed)), resolved(paletteNormalText(), dark), 24))
        << "the typed text " << name(picture("rows", dark), typed);

    // The book page marks the typed term, and the marked letters stand out from the mark
    // in both looks (light letters of a night page would vanish on it).
    const QColor searchMark(0xF4, 0xED, 0x75);
    const auto mark = firstMark(picture("rows", dark), places.at("panel").left(), searchMark);
    ASSERT_TRUE(mark.has_value()) << "no search mark on the page";
    const QPoint letter = inkmost(picture("rows", dark), *mark, searchMark);
    EXPECT_GE(distance(QColor(picture("rows", dark).pixel(letter)), searchMark), 300)
        << "the marked letters " << name(picture("rows", dark), letter) << " in the mark at (" << mark->x() << ", "
        << mark->y() << ")";

    // The intro's last line lies partly under the open list, and the list hides it: the
    // list's ground is whole from the show-all button down to its rounded bottom. Below
    // the list only its shadow shows, fading out a few points down (black, it shows on
    // the light ground only), with no grey band or rule of the box around it.
    const auto rows = picture("rows", dark);
    const QRect list = places.at("list");
    const QRect line = places.at("intro-workbook").united(places.at("intro-workbook-image"));
    ASSERT_TRUE(line.intersects(list)) << "the line lies under the list";
    EXPECT_TRUE(marked(intro, line.intersected(list), white)) << "the intro's line is drawn where the list opens";
    const QRect belowButton(list.left() + 12, places.at("show-all").bottom() + 2, list.width() - 24,
                            list.bottom() - 8 - places.at("show-all").bottom());
    const auto through = firstOther(rows, belowButton, white, 3);
    EXPECT_FALSE(through.has_value()) << "something shows through the list at (" << through->x() << ", "
                                      << through->y() << "): " << name(rows, *through);
    for (int x = list.center().x() + 60; x < list.right() - 12; x += 7) {
      const auto off = [&](int below) { return distance(QColor(rows.pixel(x, list.bottom() + below)), white); };
      const bool fades = dark ? off(1) >= off(4) && off(4) >= off(7) : off(1) > off(4) && off(4) > off(7);
      EXPECT_TRUE(fades && off(7) >= off(10))
          << "the shadow fades below the list at x " << x << ": " << off(1) << ", " << off(4) << ", " << off(7)
          << ", " << off(10);
      const QRect beyond(x, list.bottom() + 13, 1, 6);
      const auto band = firstOther(rows, beyond, white, 3);
      EXPECT_FALSE(band.has_value()) << "the box paints below the list at (" << band->x() << ", " << band->y()
                                     << "): " << name(rows, *band);
    }

    // The row under the pointer turns the hover colour; the others keep the list's.
    const QPoint hovered(places.at("row-1").right() - 8, places.at("row-1").center().y());
    EXPECT_TRUE(near(QColor(rows.pixel(hovered)), hover)) << "the hovered row " << name(rows, hovered);
    const QPoint plain(places.at("row-3").right() - 8, places.at("row-3").center().y());
    EXPECT_TRUE(near(QColor(rows.pixel(plain)), white)) << "a row without the pointer " << name(rows, plain);

    // The focused row (the third) carries the focus ring, in the accent colour at half
    // strength, along its edge inside the list; the rows around it carry none.
    const auto focused = picture("focused-row", dark);
    const QColor ring = over(white, resolved(NSColor::controlAccentColor(), dark), 0.5);
    const QRect third = places.at("row-2");
    const QPoint edge(third.left() + 2, third.center().y());
    EXPECT_TRUE(near(QColor(focused.pixel(edge)), ring, 24)) << "the focused row's ring " << name(focused, edge)
                                                             << " for " << ring.name().toStdString();
    const QPoint before(third.left() + 2, places.at("row-3").center().y());
    EXPECT_TRUE(near(QColor(focused.pixel(before)), white)) << "no ring on the next row " << name(focused, before);
    EXPECT_TRUE(near(QColor(rows.pixel(edge)), white)) << "no ring before the keyboard reached the row "
                                                       << name(rows, edge);

    // The recent searches lie on the list's ground.
    const auto recents = picture("recents", dark);
    const QRect recentList = places.at("recents");
    const QPoint recentGround(recentList.right() - 12, recentList.bottom() - 6);
    EXPECT_TRUE(near(QColor(recents.pixel(recentGround)), white)) << "the recents' ground " << name(recents, recentGround);
    EXPECT_TRUE(marked(recents, recentList.adjusted(8, 8, -8, -8), white)) << "the recent searches are drawn";

    // The search running says so; the tabs are drawn.
    const auto searching = picture("searching", dark);
    EXPECT_TRUE(marked(searching, places.at("searching-text"), white)) << "the searching text is drawn";
    const auto tabs = picture("tabs", dark);
    EXPECT_TRUE(marked(tabs, places.at("tab-bar"), white)) << "the tab bar is drawn";

    // A hit that wraps beside its page label is as tall as its two lines: the second is
    // drawn and clear of the row's foot (the band above the separator stays blank).
    const QRect wrapped = places.at("wrapped-hit");
    const QRect secondLine(wrapped.left() + 24, wrapped.top() + 30, wrapped.width() - 80, 12);
    EXPECT_TRUE(marked(tabs, secondLine, white)) << "the second line is drawn";
    const QRect foot(wrapped.left() + 24, wrapped.bottom() - 10, wrapped.width() - 80, 8);
    const auto cut = firstOther(tabs, foot, white, 40);
    EXPECT_FALSE(cut.has_value()) << "the text runs into the row's foot at (" << cut->x() << ", " << cut->y()
                                  << "): " << name(tabs, *cut);

    // The library's form: both show-all buttons and a book row, on the list's ground.
    const auto library = picture("library", dark);
    const QRect libraryList = places.at("library-list");
    const QPoint libraryGround(libraryList.center().x(), libraryList.bottom() - 8);
    EXPECT_TRUE(near(QColor(library.pixel(libraryGround)), white)) << "the list's ground " << name(library, libraryGround);
    for (const char* button : {"library-show-all-1", "library-show-all-2", "library-row-0"})
      EXPECT_TRUE(marked(library, places.at(button), white)) << button << " is drawn";
    // A book row's lines are plain labels: no field frame around the author.
    const QRect author = places.at("library-author");
    const QPoint frame(author.left(), author.center().y());
    EXPECT_TRUE(near(QColor(library.pixel(frame)), white)) << "the author's left edge " << name(library, frame);
  }
}
