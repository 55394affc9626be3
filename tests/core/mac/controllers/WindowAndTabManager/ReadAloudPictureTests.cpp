// The read-aloud player, its settings pages and the what's-new page, light and dark,
// drawn on a virtual display that the test starts itself; the pictures are kept under
// the build folder. Skipped where Xvfb cannot start. Waits are bounded guards against a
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

namespace {

bool near(QColor color, QColor wanted)
{
  return std::abs(color.red() - wanted.red()) <= 8 && std::abs(color.green() - wanted.green()) <= 8 &&
         std::abs(color.blue() - wanted.blue()) <= 8;
}

QImage picture(const std::string& name)
{
  const auto path = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR) / ("readaloud-" + name + ".png");
  return QImage(QString::fromStdString(path.string()));
}

// A place measured in the content, moved below the title bar the picture holds above it.
QRect inPicture(QRect place, const QRect& content, const QImage& image)
{
  return place.translated(0, image.height() - content.height());
}

std::string nameOf(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

} // namespace

TEST(ReadAloudPictures, ThePlayerItsRowTheSpeedPageAndWhatsNewLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::remove(dir / "readaloud-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_READ_ALOUD_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(180000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((dir / "readaloud-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name : {"player-bar", "player-play", "recenter-strip", "recenter-bar", "speed-slider",
                           "whatsnew-ok", "whatsnew-page"})
    ASSERT_TRUE(places.count(name)) << name;

  const struct {
    const char* look;
    const char* background; // "PaletteDefaultBackground"
    const char* strip;      // "PaletteAllOnes"
    const char* filled;     // "ThemeColor4A"
    const char* brand;      // "PaletteBrandPrimary"
  } looks[] = {{"light", "#F6F6F6", "#FFFFFF", "#00A7DB", nullptr}, {"dark", "#262626", "#000000", "#006C94", nullptr}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    const auto player = picture(std::string("player-") + each.look);
    ASSERT_FALSE(player.isNull());
    // Places are measured in the window's content, which the picture shows whole.
    const QRect bar = places.at("player-bar");
    EXPECT_TRUE(near(QColor(player.pixel(bar.left() + 4, bar.bottom() - 4)), QColor(each.background)))
        << nameOf(player, {bar.left() + 4, bar.bottom() - 4});

    const auto withRow = picture(std::string("player-recenter-") + each.look);
    ASSERT_FALSE(withRow.isNull());
    EXPECT_EQ(withRow.height() - player.height(), 40) << "the row adds 40 points";
    const QRect strip = places.at("recenter-strip");
    const QPoint inStrip(strip.left() + 6, strip.top() + 3);
    EXPECT_TRUE(near(QColor(withRow.pixel(inStrip)), QColor(each.strip))) << nameOf(withRow, inStrip);

    const auto speed = picture(std::string("speed-") + each.look);
    ASSERT_FALSE(speed.isNull());
    // The slider's filled part, left of the knob at 1.0x, lies in the picture somewhere
    // along the slider's line: look for the theme colour there.
    const QRect slider = places.at("speed-slider");
    bool filled = false;
    for (int y = 0; y < speed.height() && !filled; ++y)
      for (int x = slider.left(); x < slider.left() + slider.width() / 8 && !filled; ++x)
        filled = near(QColor(speed.pixel(x, y)), QColor(each.filled));
    EXPECT_TRUE(filled) << "the slider's filled part";

    for (const char* page : {"voice-", "content-"})
      EXPECT_FALSE(picture(std::string(page) + each.look).isNull()) << page;

    const auto whatsNew = picture(std::string("whatsnew-") + each.look);
    ASSERT_FALSE(whatsNew.isNull());
    const QRect ok = inPicture(places.at("whatsnew-ok"), places.at("whatsnew-page"), whatsNew);
    const QColor button(whatsNew.pixel(ok.left() + 8, ok.center().y()));
    const QColor ground(whatsNew.pixel(ok.left() - 12, ok.center().y()));
    EXPECT_FALSE(near(button, ground)) << "the button stands out: " << button.name().toStdString();
  }
}
