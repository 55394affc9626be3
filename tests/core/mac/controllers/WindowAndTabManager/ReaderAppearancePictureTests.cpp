// A reader's page as the system appearance and the book's own colours make it, on a
// virtual display that the test starts itself; the pictures are kept under the build
// folder. Skipped where Xvfb cannot start. Waits are bounded guards against a hang,
// never timing.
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
namespace reader_appearance_picture_tests {

namespace {

bool near(QColor color, QColor wanted)
{
  return std::abs(color.red() - wanted.red()) <= 6 && std::abs(color.green() - wanted.green()) <= 6 &&
         std::abs(color.blue() - wanted.blue()) <= 6;
}

} // namespace

TEST(ReaderAppearancePictures, ThePageTakesTheDisplaysColoursThenTheBooksOwn)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::remove(dir / "reader-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_READER_APPEARANCE_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(120000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((dir / "reader-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  ASSERT_TRUE(places.count("viewer"));
  const QRect viewer = places.at("viewer");
  // The page's left margin, clear of the text, halfway down the picture.
  const int marginX = viewer.left() + 16;

  const struct {
    const char* look;
    const char* colour;
  } looks[] = {{"light", "#FFFFFF"}, {"dark", "#2F2F38"}, {"light-again", "#FFFFFF"},
               {"sepia", "#E7DCD1"}, {"cyan", "#D8E8F0"}};
  for (const auto& each : looks) {
    const QImage picture(QString::fromStdString((dir / (std::string("reader-") + each.look + ".png")).string()));
    ASSERT_FALSE(picture.isNull()) << each.look;
    const QColor seen(picture.pixel(marginX, picture.height() / 2));
    EXPECT_TRUE(near(seen, QColor(each.colour))) << each.look << ": " << seen.name().toStdString();
  }
}

}  // namespace reader_appearance_picture_tests
