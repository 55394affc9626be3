// The study questions' surfaces in a reader window, light and dark, on a virtual display
// that the test starts itself: the help card, popover, nudge, tooltip, the practice
// set's margin card in each state, the panel's notice, both panes and the toast. The
// pictures are kept under the build folder; the correct set's "#048A04" line, the help
// card's "#425BA1" description and the nudge's "PaletteAllOnes" face are checked by
// pixel. Skipped where Xvfb cannot start. Waits are bounded guards against a hang, never
// timing.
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

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 8)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QImage picture(const std::string& what, const std::string& look)
{
  return QImage(QString::fromStdString((folder / ("askwyn-screen-" + what + "-" + look + ".png")).string()));
}

// The share of the area's pixels near the colour.
double shareNear(const QImage& image, const QRect& area, QColor wanted, int tolerance = 8)
{
  int count = 0;
  int total = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (image.rect().contains(x, y)) {
        ++total;
        count += near(QColor(image.pixel(x, y)), wanted, tolerance) ? 1 : 0;
      }
  return total ? double(count) / total : 0;
}

} // namespace

TEST(AskwynScreenPictures, TheFeaturesSurfacesLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  std::filesystem::remove(folder / "askwyn-screen-places.txt");
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_ASKWYN_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();
  QFile placesFile(QString::fromStdString((folder / "askwyn-screen-places.txt").string()));
  ASSERT_TRUE(placesFile.open(QIODevice::ReadOnly));
  const auto places = placesIn(placesFile.readAll());
  for (const char* name : {"face", "description", "line"})
    ASSERT_TRUE(places.count(name)) << name;

  const struct {
    const char* look;
    const char* allOnes; // "PaletteAllOnes"
  } looks[] = {{"light", "#FFFFFF"}, {"dark", "#000000"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    for (const char* what : {"help-card", "popover", "reader", "nudge", "tooltip", "card-0", "card-1", "card-2",
                             "card-3", "card-unknown", "margin", "notice", "preferences", "toast", "not-available"})
      EXPECT_FALSE(picture(what, each.look).isNull()) << what;

    // The correct set's status and line are "#048A04"; an incomplete set shows none of it.
    const auto correct = picture("card-3", each.look);
    EXPECT_GT(shareNear(correct, places.at("line"), QColor("#048A04"), 12), 0.9) << "the correct set's line";
    const auto incomplete = picture("card-0", each.look);
    EXPECT_EQ(shareNear(incomplete, incomplete.rect(), QColor("#048A04"), 12), 0.0) << "no green for an incomplete set";
    EXPECT_GT(shareNear(incomplete, places.at("line"), QColor("#808080"), 12), 0.9) << "an incomplete set's grey line";

    const auto help = picture("help-card", each.look);
    EXPECT_GT(shareNear(help, places.at("description"), QColor("#425BA1"), 12), 0.0) << "the help card's description";

    const auto nudge = picture("nudge", each.look);
    EXPECT_GT(shareNear(nudge, places.at("face"), QColor(each.allOnes)), 0.5) << "the nudge's face";
  }
}
