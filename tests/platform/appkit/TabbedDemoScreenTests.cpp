// The demo window with three tabs on a real X display: a virtual one that the test
// starts itself. Skipped where Xvfb cannot start. Waits are bounded guards against a
// hang, never timing.
#include "support/ScreenPlaces.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr int guardMs = 60000;

int darkPixels(const QImage& image, QRect area)
{
  int count = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      count += QColor(image.pixel(x, y)).lightness() < 100;
  return count;
}

TEST(TabbedDemoOnADisplay, ShowsTheLibraryWithTwoBooksInTabsTheMenuBarAndAPopover)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::create_directories(dir);
  const QString picture = QString::fromStdString((dir / "tabbed-demo-window.png").string());
  QProcess demo;
  auto environment = display.environment();
  // Under the sanitizers, the X libraries' own allocations at exit are not the kit's.
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  demo.setProcessEnvironment(environment);
  demo.start(LEXISHELF_TABBED_DEMO, {picture});
  ASSERT_TRUE(demo.waitForFinished(guardMs)) << "the demo never finished";
  ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
  const auto places = placesIn(demo.readAllStandardOutput());
  for (const char* name : {"frame", "menubar", "tabbar", "popover"})
    ASSERT_TRUE(places.count(name)) << name << " was not reported";

  QImage screen(picture);
  ASSERT_EQ(screen.size(), QSize(1024, 768));
  // The demo window's content is 480 x 524 at (200, 150) from the bottom left of the
  // 768-point screen; the menu bar and the tab bar sit above it. No window manager:
  // no decorations.
  const QRect frame = places.at("frame");
  const QRect menuBar = places.at("menubar");
  const QRect tabBar = places.at("tabbar");
  const int left = 200;
  const int contentTop = 768 - 150 - 524;
  EXPECT_EQ(frame.left(), left);
  EXPECT_EQ(menuBar.top(), frame.top()) << "the menu bar on top";
  EXPECT_GT(menuBar.height(), 10);
  EXPECT_EQ(tabBar.top(), menuBar.bottom() + 1) << "the tabs under the menus";
  EXPECT_EQ(tabBar.bottom() + 1, contentTop) << "the content under the tabs";
  EXPECT_EQ(QColor(screen.pixel(100, 100)), QColor(Qt::black)) << "the bare screen around the window";

  EXPECT_GT(QColor(screen.pixel(menuBar.right() - 4, menuBar.center().y())).lightness(), 150)
      << "the bar is painted";
  EXPECT_GT(darkPixels(screen, {menuBar.left() + 2, menuBar.top() + 2, 240, menuBar.height() - 4}), 40)
      << "the menus' titles";
  EXPECT_EQ(darkPixels(screen, {menuBar.right() - 80, menuBar.top() + 2, 70, menuBar.height() - 4}), 0)
      << "nothing after the last menu";

  const int barTop = tabBar.top();
  for (int tab = 0; tab < 3; ++tab) {
    const QRect title(left + tab * 160 + 40, barTop + 6, 80, 16);
    EXPECT_GT(darkPixels(screen, title), 10) << "the title of tab " << tab;
  }
  EXPECT_GT(QColor(screen.pixel(left + 120, barTop + 3)).lightness(),
            QColor(screen.pixel(left + 280, barTop + 3)).lightness() + 10)
      << "the library's tab is selected";
  EXPECT_GT(darkPixels(screen, {left + 20, contentTop + 16, 80, 20}), 40) << "the library's heading";
  // The default button is filled with the desktop's accent colour, the other is plain.
  const QColor open(screen.pixel(left + 388, contentTop + 490));
  const QColor cancel(screen.pixel(left + 304, contentTop + 490));
  EXPECT_GT(open.hsvSaturation(), 120) << "the default button";
  EXPECT_LT(cancel.hsvSaturation(), 40) << "a plain button";

  // The popover opens below the search field (190, 52, 270, 22 from the content's top
  // left), over the window, with its text inside the bubble.
  const QRect popover = places.at("popover");
  const QRect search(left + 190, contentTop + 52, 270, 22);
  EXPECT_FALSE(popover.isEmpty());
  EXPECT_GE(popover.top(), search.bottom() - 2) << "below the field";
  EXPECT_NEAR(popover.center().x(), search.center().x(), 2) << "the arrow at the field's middle";
  EXPECT_GT(darkPixels(screen, popover.adjusted(8, 8, -8, -8)), 40) << "the popover's text";
}

} // namespace
