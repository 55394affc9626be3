// The library window's content, light and dark, on a virtual display that the test
// starts itself: the home page, the updating overlay over it, the declarative My
// Library page and the side-loading panel; the pictures are kept under the build
// folder. Skipped where Xvfb cannot start. Waits are bounded guards against a hang,
// never timing.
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

// This file's own names, apart from those of the sources a unity build merges with it.
namespace library_window_picture_tests {

namespace {

bool near(QColor color, QColor wanted, int tolerance = 8)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

// The colour over the other at that opacity.
QColor over(QColor top, QColor under, double alpha)
{
  return QColor::fromRgbF(float(top.redF() * alpha + under.redF() * (1 - alpha)),
                          float(top.greenF() * alpha + under.greenF() * (1 - alpha)),
                          float(top.blueF() * alpha + under.blueF() * (1 - alpha)));
}

QImage picture(const std::filesystem::path& dir, const std::string& name, bool dark)
{
  return QImage(QString::fromStdString((dir / (name + (dark ? "-dark.png" : "-light.png"))).string()));
}

TEST(LibraryWindowPictures, HomeOverlayShelfAndSideLoadingPanelLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / "library-window";
  std::filesystem::create_directories(dir);
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_LIBRARY_WINDOW_SCREEN, {QString::fromStdString(dir.string())});
  ASSERT_TRUE(screen.waitForFinished(90000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardError().toStdString();
  const auto places = placesIn(screen.readAllStandardOutput());
  for (const char* place : {"divider", "side", "page", "page-850", "card1-850", "card2-850", "page-1050", "card1-1050",
                            "card2-1050", "overlay", "sideload-card", "sideload-size", "sidebar-home",
                            "sidebar-store", "sidebar-bottom", "menu-size", "declarative-home", "explore-header",
                            "popover-size"})
    ASSERT_TRUE(places.count(place)) << place << " was not reported";
  EXPECT_EQ(places.at("sideload-size").width(), 480);
  EXPECT_GT(places.at("menu-size").width(), 150) << "the menu is as wide as its longest row";
  EXPECT_GT(places.at("popover-size").height(), 6 * 22) << "every row of the card's menu shows";

  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    for (const char* name : {"home", "overlay", "shelf", "sideload"})
      ASSERT_FALSE(picture(dir, name, dark).isNull()) << name;

    const QImage home = picture(dir, "home", dark);
    const QRect divider = places.at("divider");
    EXPECT_TRUE(near(QColor(home.pixel(divider.center().x(), divider.center().y())), QColor("#DADADA")))
        << "the divider " << QColor(home.pixel(divider.center().x(), divider.center().y())).name().toStdString();
    // The AppKit sidebar: its own background, Home selected, the store button standing out.
    const QRect side = places.at("side");
    const QColor column(home.pixel(side.left() + 4, side.bottom() - 4));
    EXPECT_TRUE(near(column, resolved(paletteDeleteBackground(), dark))) << "the sidebar " << column.name().toStdString();
    const QRect homeTab = places.at("sidebar-home");
    const QColor selected(home.pixel(homeTab.left() + 3, homeTab.center().y()));
    EXPECT_TRUE(near(selected, resolved(paletteBrandSecondary(), dark))) << "Home selected " << selected.name().toStdString();
    const QRect store = places.at("sidebar-store");
    const QColor storeColour(home.pixel(store.left() + 3, store.center().y()));
    EXPECT_TRUE(near(storeColour, resolved(paletteAllOnes(), dark))) << "the store " << storeColour.name().toStdString();

    // The recent-activity cards at a narrow window, one under the other, and at one that
    // narrows them side by side: each whole in the page, its trailing corner the card's
    // own colour.
    for (const char* width : {"850", "1050"}) {
      const QImage narrow = picture(dir, std::string("home-") + width, dark);
      ASSERT_FALSE(narrow.isNull()) << width;
      const QRect page = places.at(std::string("page-") + width);
      const QRect first = places.at(std::string("card1-") + width);
      const QRect second = places.at(std::string("card2-") + width);
      EXPECT_EQ(second.top() > first.bottom(), std::string(width) == "850") << width;
      for (const QRect& card : {first, second}) {
        EXPECT_LE(card.right(), page.right()) << width;
        const QColor corner(narrow.pixel(card.right() - 3, card.bottom() - 3));
        EXPECT_TRUE(near(corner, resolved(paletteAllOnes(), dark))) << width << " " << corner.name().toStdString();
      }
    }

    // The declarative sidebar on the shelf page: its list on "PaletteTOCBackground", Home
    // (the model's page) lit.
    const QImage shelf = picture(dir, "shelf", dark);
    const QRect entry = places.at("declarative-home");
    const QColor listColour(shelf.pixel(side.left() + 1, entry.center().y()));
    EXPECT_TRUE(near(listColour, resolved(paletteTOCBackground(), dark))) << "the list " << listColour.name().toStdString();
    const QColor entryColour(shelf.pixel(entry.left() + 4, entry.center().y()));
    EXPECT_TRUE(near(entryColour, resolved(paletteBrandSecondary(), dark)))
        << "Home selected " << entryColour.name().toStdString();

    // The Explore page offline: the message on the page's background.
    const QImage offline = picture(dir, "explore-offline", dark);
    ASSERT_FALSE(offline.isNull());
    const QColor page(offline.pixel(10, 10));
    EXPECT_TRUE(near(page, resolved(paletteDefaultBackground(), dark))) << "the page " << page.name().toStdString();
    const QRect header = places.at("explore-header");
    bool drawn = false;
    for (int x = header.left(); x < header.right() && !drawn; x += 2)
      for (int y = header.top(); y < header.bottom() && !drawn; y += 2)
        drawn = !near(QColor(offline.pixel(x, y)), page, 24);
    EXPECT_TRUE(drawn) << "the offline message shows";

    // The book options menu: white rows.
    const QImage menu = picture(dir, "menu", dark);
    ASSERT_FALSE(menu.isNull());
    EXPECT_GT(menu.height(), 4 * 22) << "every row shows";
    const QColor row(menu.pixel(menu.width() - 4, menu.height() / 2));
    EXPECT_TRUE(near(row, resolved(paletteAllOnes(), dark))) << "the menu " << row.name().toStdString();

    // The card's popover: its rows on "PaletteAllOnes" in both appearances.
    const QImage popover = picture(dir, "popover", dark);
    ASSERT_FALSE(popover.isNull());
    EXPECT_GE(popover.width(), places.at("popover-size").width());
    const QColor popoverRow(popover.pixel(popover.width() - 8, popover.height() / 2));
    EXPECT_TRUE(near(popoverRow, resolved(paletteAllOnes(), dark)))
        << "the popover " << popoverRow.name().toStdString();

    // The overlay: its colour at 0.9 over the page's background.
    const QImage overlaid = picture(dir, "overlay", dark);
    const QRect overlay = places.at("overlay");
    const QColor under(home.pixel(overlay.left() + 12, overlay.bottom() - 12));
    const QColor shown(overlaid.pixel(overlay.left() + 12, overlay.bottom() - 12));
    EXPECT_TRUE(near(shown, over(resolved(paletteBrighterText(), dark), under, 0.9)))
        << shown.name().toStdString() << " over " << under.name().toStdString();

    const QImage panel = picture(dir, "sideload", dark);
    const QRect card = places.at("sideload-card");
    EXPECT_TRUE(near(QColor(panel.pixel(card.center().x(), card.top() + 12)), resolved(paletteAllOnes(), dark)))
        << "the card";
  }
}

} // namespace

}  // namespace library_window_picture_tests
