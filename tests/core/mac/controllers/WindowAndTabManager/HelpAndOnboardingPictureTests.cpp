// The reader's help popup and the side-loaded note over the darkened reader, light and
// dark, on a virtual display that the test starts itself; the pictures are kept under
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

// This file's own names, apart from those of the sources a unity build merges with it.
namespace help_and_onboarding_picture_tests {

namespace {

bool near(QColor color, QColor wanted, int tolerance = 8)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

// A place measured in the window's content, moved below whatever the picture holds
// above the content.
QRect inPicture(QRect place, const QRect& content, const QImage& picture)
{
  return place.translated(0, picture.height() - content.height());
}

QImage picture(const std::filesystem::path& dir, const std::string& name)
{
  return QImage(QString::fromStdString((dir / (name + ".png")).string()));
}

} // namespace

TEST(HelpAndOnboardingPictures, HelpOnTheDefaultBackgroundAndTheNoteOverTheDarkenedReader)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();

  const auto dir = std::filesystem::path(LEXISHELF_TEST_OUTPUT_DIR);
  std::filesystem::remove(dir / "help-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_HELP_AND_ONBOARDING_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(120000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((dir / "help-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  ASSERT_TRUE(places.count("help-button") && places.count("help-content") && places.count("note-card") &&
              places.count("note-content") && places.count("reader-content"));

  const struct {
    const char* look;
    const char* background; // "PaletteDefaultBackground"
    const char* card;       // "PaletteAllOnes"
  } looks[] = {{"light", "#F6F6F6", "#FFFFFF"}, {"dark", "#262626", "#000000"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    const auto help = picture(dir, std::string("help-") + each.look);
    ASSERT_FALSE(help.isNull());
    const QRect button = inPicture(places.at("help-button"), places.at("help-content"), help);
    // Between the first two buttons, and below them: the screen's own background.
    const QColor between(help.pixel(button.right() + 10, button.center().y()));
    EXPECT_TRUE(near(between, QColor(each.background))) << between.name().toStdString();
    const QColor below(help.pixel(button.center().x(), button.bottom() + 12));
    EXPECT_TRUE(near(below, QColor(each.background))) << below.name().toStdString();

    const auto note = picture(dir, std::string("sideloaded-note-") + each.look);
    ASSERT_FALSE(note.isNull());
    EXPECT_EQ(note.width(), 480);
    const QRect card = inPicture(places.at("note-card"), places.at("note-content"), note);
    const QColor ground(note.pixel(card.left() + 12, card.top() + 12));
    EXPECT_TRUE(near(ground, QColor(each.card))) << ground.name().toStdString();

    // The reader under the note is covered by the overlay's dark veil.
    const auto reader = picture(dir, std::string("sideloaded-reader-") + each.look);
    ASSERT_FALSE(reader.isNull());
    const QRect content = inPicture(places.at("reader-content"), places.at("reader-content"), reader);
    const QColor veiled(reader.pixel(content.center().x(), content.center().y()));
    EXPECT_LT(veiled.lightness(), 70) << veiled.name().toStdString();
  }
}

}  // namespace help_and_onboarding_picture_tests
