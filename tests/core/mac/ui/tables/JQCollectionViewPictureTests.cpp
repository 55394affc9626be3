// The collection view's grid of twelve items, one with the keyboard focus, light and
// dark, on a virtual display that the test starts itself; the pictures are kept under
// the build folder. Skipped where Xvfb cannot start. Waits are bounded guards against
// a hang, never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>

#include <filesystem>
#include <map>
#include <string>

namespace {

bool near(QColor color, QColor wanted)
{
  return std::abs(color.red() - wanted.red()) <= 6 && std::abs(color.green() - wanted.green()) <= 6 &&
         std::abs(color.blue() - wanted.blue()) <= 6;
}

std::string name(QColor color) { return color.name().toStdString(); }

TEST(JQCollectionViewPictures, TwelveItemsOneFocusedLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  for (const char* look : {"light", "dark"})
    std::filesystem::remove(dir / (std::string("collection-grid-") + look + ".png"));
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_COLLECTION_GRID_SCREEN, {QString::fromStdString(dir.string())});
  ASSERT_TRUE(screen.waitForFinished(60000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardError().toStdString();
  const auto places = placesIn(screen.readAllStandardOutput());
  for (const char* place : {"grid", "focused", "plain"})
    ASSERT_TRUE(places.count(place)) << place << " was not reported";
  const QRect grid = places.at("grid"), focused = places.at("focused"), plain = places.at("plain");

  struct Look {
    const char* name;
    QColor background;
  };
  for (const Look& look : {Look{"light", QColor("#F6F6F6")}, Look{"dark", QColor("#262626")}}) {
    const QImage picture(
        QString::fromStdString((dir / (std::string("collection-grid-") + look.name + ".png")).string()));
    ASSERT_FALSE(picture.isNull()) << look.name;
    auto at = [&](int x, int y) { return QColor(picture.pixel(x, y)); };
    const QColor tile("#8A8A8A");
    EXPECT_TRUE(near(at(grid.left() + 5, grid.top() + 5), look.background))
        << look.name << ": the grid's background, " << name(at(grid.left() + 5, grid.top() + 5));
    EXPECT_TRUE(near(at(focused.right() + 5, focused.center().y()), look.background))
        << look.name << ": between two items";
    for (const QPoint& edge : {QPoint(grid.left(), grid.center().y()), QPoint(grid.right(), grid.center().y()),
                               QPoint(grid.center().x(), grid.top()), QPoint(grid.center().x(), grid.bottom())})
      EXPECT_TRUE(near(at(edge.x(), edge.y()), Qt::black))
          << look.name << ": the border, " << name(at(edge.x(), edge.y()));
    EXPECT_TRUE(near(at(plain.center().x(), plain.center().y()), tile)) << look.name << ": a plain item";
    EXPECT_TRUE(near(at(plain.left() + 1, plain.center().y()), tile)) << look.name << ": a plain item has no frame";
    EXPECT_TRUE(near(at(focused.center().x(), focused.center().y()), tile)) << look.name << ": the focused item";
    const QColor frame = at(focused.left() + 1, focused.center().y());
    EXPECT_GT(frame.hsvSaturation(), 100)
        << look.name << ": the focused item's frame in the brand colour, " << name(frame);
  }
}

} // namespace
