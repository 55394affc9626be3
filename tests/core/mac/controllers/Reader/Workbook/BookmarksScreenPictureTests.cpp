// The workbook's bookmarks tab as a reader sees it on a virtual display that the test
// starts itself, light and dark: the card's "PaletteAllOnes" on the panel's
// "PaletteTOCBackground", the visited row's "ThemeColor7A" mark and the hovered row's
// background are checked by pixel; the empty state and the unavailable text are kept as
// pictures under the build folder. Skipped where Xvfb cannot start. Waits are bounded
// guards against a hang, never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <filesystem>
#include <map>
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
  return QImage(QString::fromStdString((folder / ("bookmarks-screen-" + what + "-" + look + ".png")).string()));
}

// The places and the colours the screen program wrote for a look.
struct Written {
  std::map<std::string, QRect> places;
  std::map<std::string, QColor> colours;
};

Written writtenFor(const char* look)
{
  Written written;
  QFile file(QString::fromStdString((folder / (std::string("bookmarks-screen-places-") + look + ".txt")).string()));
  if (!file.open(QIODevice::ReadOnly))
    return written;
  const auto text = file.readAll();
  written.places = placesIn(text);
  for (const QByteArray& line : text.split('\n')) {
    const auto parts = line.split(' ');
    if (parts.size() == 3 && parts[0] == "colour")
      written.colours[parts[1].toStdString()] = QColor(QString::fromLatin1(parts[2]));
  }
  return written;
}

std::string nameOf(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

} // namespace

TEST(BookmarksScreenPictures, TheTabMarkedAndHoveredTheEmptyStateAndTheUnavailableTextLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  for (const char* look : {"light", "dark"})
    std::filesystem::remove(folder / (std::string("bookmarks-screen-places-") + look + ".txt"));
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_BOOKMARKS_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();

  for (const char* look : {"light", "dark"}) {
    SCOPED_TRACE(look);
    const auto written = writtenFor(look);
    for (const char* name : {"bookmarks-content", "bookmarks-card", "bookmarks-panel", "bookmarks-mark",
                             "bookmarks-hovered", "empty-null", "unavailable-tab"})
      ASSERT_TRUE(written.places.count(name)) << name;
    for (const char* name : {"card", "panel", "mark", "hovered"})
      ASSERT_TRUE(written.colours.count(name)) << name;

    const auto tab = picture("bookmarks", look);
    ASSERT_FALSE(tab.isNull());
    // Whatever the picture holds above the window's content (a menu bar) moves the places down.
    const int above = tab.height() - written.places.at("bookmarks-content").height();
    const auto at = [&](const char* name) { return written.places.at(name).translated(0, above); };
    const QRect card = at("bookmarks-card");
    const QPoint inCard(card.right() - 4, card.bottom() - 4);
    EXPECT_TRUE(near(QColor(tab.pixel(inCard)), written.colours.at("card"))) << "the card " << nameOf(tab, inCard);
    const QRect panel = at("bookmarks-panel");
    const QPoint beside(panel.left() + 3, panel.center().y());
    EXPECT_TRUE(near(QColor(tab.pixel(beside)), written.colours.at("panel")))
        << "the panel around it " << nameOf(tab, beside);
    const QPoint mark = at("bookmarks-mark").center();
    EXPECT_TRUE(near(QColor(tab.pixel(mark)), written.colours.at("mark"))) << "the mark " << nameOf(tab, mark);
    const QRect hovered = at("bookmarks-hovered");
    const QPoint hover(hovered.left() + int(hovered.width() * 0.45), hovered.bottom() - 3);
    EXPECT_TRUE(near(QColor(tab.pixel(hover)), written.colours.at("hovered")))
        << "the hovered row " << nameOf(tab, hover);

    EXPECT_FALSE(picture("empty", look).isNull());
    EXPECT_FALSE(picture("unavailable", look).isNull());
  }
  EXPECT_NE(writtenFor("light").colours.at("card"), writtenFor("dark").colours.at("card"))
      << "the looks differ";
}
