// The book information panel for a book on the device and for a side-loaded one, its
// accessibility tab offline and for a side-loaded book, its declarative form and a
// home tile, light and dark, on a virtual display that the test starts itself; the
// pictures are kept under the build folder. Skipped where Xvfb cannot start. Waits are
// bounded guards against a hang, never timing.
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
  return std::abs(color.red() - wanted.red()) <= 6 && std::abs(color.green() - wanted.green()) <= 6 &&
         std::abs(color.blue() - wanted.blue()) <= 6;
}

bool anyPixelIn(const QImage& picture, const QRect& area, QColor wanted)
{
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (near(QColor(picture.pixel(x, y)), wanted))
        return true;
  return false;
}

TEST(BookInformationPictures, ThePanelAndATileLightAndDark)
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
  screen.start(LEXISHELF_BOOK_INFORMATION_SCREEN, {QString::fromStdString(dir.string())});
  ASSERT_TRUE(screen.waitForFinished(60000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardError().toStdString();
  const auto places = placesIn(screen.readAllStandardOutput());

  for (const std::string book : {"device", "sideloaded"})
    for (const bool dark : {false, true}) {
      const std::string look = dark ? "dark" : "light";
      const QImage picture(QString::fromStdString((dir / ("panel-" + book + "-" + look + ".png")).string()));
      ASSERT_FALSE(picture.isNull()) << book << " " << look;
      for (const char* place : {"-body", "-remove", "-divider"})
        ASSERT_TRUE(places.count(book + place)) << book << place << " was not reported";
      const QRect body = places.at(book + "-body"), remove = places.at(book + "-remove"),
                  divider = places.at(book + "-divider");
      const QPoint empty(body.center().x(), body.bottom() - 20);
      EXPECT_TRUE(near(QColor(picture.pixel(empty)), resolved(paletteAllOnes(), dark)))
          << book << " " << look << ": the body, " << QColor(picture.pixel(empty)).name().toStdString();
      EXPECT_TRUE(anyPixelIn(picture, remove, resolved(paletteRemoveFromDevice(), dark)))
          << book << " " << look << ": Remove from Device in its own colour";
      const QPoint line(divider.center().x(), divider.top());
      EXPECT_TRUE(near(QColor(picture.pixel(line)), QColor("#DADADA")))
          << book << " " << look << ": the divider, " << QColor(picture.pixel(line)).name().toStdString();
    }

  // The accessibility tab: the offline message and Retry, and a side-loaded book's
  // notice, in the text colour over the panel's body.
  for (const char* place :
       {"offline-header", "offline-retry", "noclaims-header", "noclaims-description", "noclaims-body"})
    ASSERT_TRUE(places.count(place)) << place << " was not reported";
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    const QImage offline(QString::fromStdString((dir / ("claims-offline-" + look + ".png")).string()));
    const QImage none(QString::fromStdString((dir / ("noclaims-" + look + ".png")).string()));
    ASSERT_FALSE(offline.isNull() || none.isNull()) << look;
    const auto text = resolved(paletteBrightText(), dark);
    EXPECT_TRUE(anyPixelIn(offline, places.at("offline-header"), text)) << look << ": No internet connection";
    EXPECT_TRUE(anyPixelIn(offline, places.at("offline-retry"), text)) << look << ": the retry text";
    const QRect header = places.at("offline-header");
    EXPECT_TRUE(near(QColor(offline.pixel(header.left() + 2, header.top() + 1)), resolved(paletteAllOnes(), dark)))
        << look << ": the tab's background around the message, "
        << QColor(offline.pixel(header.left() + 2, header.top() + 1)).name().toStdString();
    EXPECT_TRUE(anyPixelIn(none, places.at("noclaims-header"), text)) << look << ": the heading";
    const QRect description = places.at("noclaims-description");
    EXPECT_GT(description.height(), 30) << "the sentence wraps over lines";
    EXPECT_TRUE(anyPixelIn(none, description, text)) << look << ": the sentence";
    const QRect body = places.at("noclaims-body");
    const QPoint empty(body.center().x(), body.bottom() - 20);
    EXPECT_TRUE(near(QColor(none.pixel(empty)), resolved(paletteAllOnes(), dark)))
        << look << ": the body under the notice, " << QColor(none.pixel(empty)).name().toStdString();
  }

  // The declarative form: its own background, and Remove from Device in the system red.
  ASSERT_TRUE(places.count("info-body") && places.count("info-remove"));
  for (const bool dark : {false, true}) {
    const std::string look = dark ? "dark" : "light";
    const QImage picture(QString::fromStdString((dir / ("info-" + look + ".png")).string()));
    ASSERT_FALSE(picture.isNull()) << look;
    const QRect body = places.at("info-body");
    const QPoint empty(body.left() + 5, body.bottom() - 5);
    EXPECT_TRUE(near(QColor(picture.pixel(empty)), resolved(paletteAllOnes(), dark)))
        << look << ": the background, " << QColor(picture.pixel(empty)).name().toStdString();
    EXPECT_TRUE(anyPixelIn(picture, places.at("info-remove"), resolved(NSColor::systemRed(), dark)))
        << look << ": Remove from Device in red";
  }

  ASSERT_TRUE(places.count("tile"));
  for (const bool dark : {false, true}) {
    const QImage picture(QString::fromStdString((dir / (std::string("tile-") + (dark ? "dark" : "light") + ".png")).string()));
    ASSERT_FALSE(picture.isNull());
    const QRect tile = places.at("tile");
    EXPECT_TRUE(near(QColor(picture.pixel(tile.right() - 5, tile.bottom() - 5)), resolved(paletteAllOnes(), dark)))
        << "the tile's background";
    EXPECT_TRUE(anyPixelIn(picture, QRect(tile.left(), tile.top(), 60, 60),
                           resolved(dark ? paletteBrandHomeIconColor() : paletteBrandHomeIconBackground(), dark)))
        << "the icon's circle in the colour of the appearance";
  }
}

} // namespace
