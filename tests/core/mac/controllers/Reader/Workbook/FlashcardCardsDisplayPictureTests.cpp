// An open deck's cards as a reader sees them on a virtual display that the test starts
// itself, light and dark: a text card's border, the Save button of a row editing a
// figure front with its back's focused box, the study tip's icon ground and the figure
// picker's check mark are checked by pixel. The pictures are kept under the build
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
#include <map>
#include <set>
#include <string>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace flashcard_cards_display_picture_tests {

namespace {

const std::filesystem::path folder = LEXISHELF_TEST_OUTPUT_DIR;

bool near(QColor color, QColor wanted, int tolerance = 12)
{
  return std::abs(color.red() - wanted.red()) <= tolerance && std::abs(color.green() - wanted.green()) <= tolerance &&
         std::abs(color.blue() - wanted.blue()) <= tolerance;
}

QImage picture(const std::string& what, const char* look)
{
  return QImage(QString::fromStdString((folder / ("flashcard-screen-" + what + "-" + look + ".png")).string()));
}

std::map<std::string, QRect> placesOf(const char* look)
{
  QFile file(QString::fromStdString((folder / (std::string("flashcard-screen-places-") + look + ".txt")).string()));
  return file.open(QIODevice::ReadOnly) ? placesIn(file.readAll()) : std::map<std::string, QRect>{};
}

// A part's place in the picture of `what`: places are measured in the window's content,
// which lies at the bottom of the picture (a menu bar may lie above it).
QRect inPicture(const std::map<std::string, QRect>& places, const std::string& what, const std::string& part,
                const QImage& image)
{
  const auto content = places.find(what + "-content");
  const auto found = places.find(what + "-" + part);
  if (content == places.end() || found == places.end())
    return {};
  return found->second.translated(0, image.height() - content->second.height());
}

std::string nameAt(const QImage& image, QPoint at) { return QColor(image.pixel(at)).name().toStdString(); }

// Whether a pixel of the column `x`, from `top` to `bottom`, or of its neighbours, has the colour.
bool edgeHas(const QImage& image, int x, int top, int bottom, QColor wanted)
{
  for (int column = x - 1; column <= x + 1; ++column)
    for (int y = top; y <= bottom; ++y)
      if (image.valid(column, y) && near(QColor(image.pixel(column, y)), wanted))
        return true;
  return false;
}

bool anyIn(const QImage& image, const QRect& area, QColor wanted)
{
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && near(QColor(image.pixel(x, y)), wanted))
        return true;
  return false;
}

int coloursIn(const QImage& image, const QRect& area)
{
  std::set<QRgb> seen;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y))
        seen.insert(image.pixel(x, y));
  return int(seen.size());
}

} // namespace

TEST(FlashcardCardsDisplayPictures, CardsAnEditedCardTheStudyTipAndThePickerLightAndDark)
{
  VirtualDisplay display;
  if (!display.running())
    GTEST_SKIP() << "No virtual display: " << display.problem();
  for (const char* look : {"light", "dark"})
    std::filesystem::remove(folder / (std::string("flashcard-screen-places-") + look + ".txt"));
  QProcess screen;
  auto environment = display.environment();
  environment.insert("LEXISHELF_TEST_QPA_PLATFORM", "xcb");
  environment.insert("LSAN_OPTIONS", "detect_leaks=0");
  screen.setProcessEnvironment(environment);
  screen.start(LEXISHELF_FLASHCARD_CARDS_SCREEN, {"--gtest_brief=1"});
  ASSERT_TRUE(screen.waitForFinished(300000)) << "the screen never finished";
  ASSERT_EQ(screen.exitCode(), 0) << screen.readAllStandardOutput().toStdString()
                                  << screen.readAllStandardError().toStdString();

  const struct {
    const char* look;
    const char* card;  // "PaletteAllOnes"
    const char* brand; // "PaletteBrandPrimary"
  } looks[] = {{"light", "#FFFFFF", "#007FAD"}, {"dark", "#000000", "#00A7DB"}};
  for (const auto& each : looks) {
    SCOPED_TRACE(each.look);
    const auto places = placesOf(each.look);

    // A text card's box: its border, and the card's own colour inside it.
    const auto cards = picture("cards", each.look);
    ASSERT_FALSE(cards.isNull());
    const QRect card = inPicture(places, "cards", "text-card", cards);
    ASSERT_FALSE(card.isEmpty());
    // The card runs under the list's bottom edge: its border is read near its top.
    EXPECT_TRUE(edgeHas(cards, card.left(), card.top() + 12, card.top() + 20, QColor("#DADADA")))
        << "the card's border " << nameAt(cards, {card.left(), card.top() + 16});
    const QPoint inside(card.left() + 10, card.top() + 10);
    EXPECT_TRUE(near(QColor(cards.pixel(inside)), QColor(each.card))) << "inside the card " << nameAt(cards, inside);

    // The new card's row: Save in the brand colour; the back's box, focused, in blue.
    const auto editing = picture("edit-figure", each.look);
    ASSERT_FALSE(editing.isNull());
    const QRect save = inPicture(places, "edit-figure", "save", editing);
    ASSERT_FALSE(save.isEmpty());
    EXPECT_TRUE(anyIn(editing, save, QColor(each.brand))) << "Save " << nameAt(editing, save.center());
    const QRect box = inPicture(places, "edit-figure", "back-box", editing);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(edgeHas(editing, box.left(), box.center().y() - 2, box.center().y() + 2, QColor("#53A3F9")))
        << "the focused box " << nameAt(editing, {box.left(), box.center().y()});

    // The study tip's icon on its light ground.
    const auto tip = picture("study-tip", each.look);
    ASSERT_FALSE(tip.isNull());
    const QRect ground = inPicture(places, "study-tip", "icon-ground", tip);
    ASSERT_FALSE(ground.isEmpty());
    const QPoint corner(ground.left() + 2, ground.top() + 2);
    EXPECT_TRUE(near(QColor(tip.pixel(corner)), QColor("#EAF7FC"))) << "the icon's ground " << nameAt(tip, corner);

    // The picker: the chosen tile's check mark is drawn over it.
    const auto picker = picture("picker", each.look);
    ASSERT_FALSE(picker.isNull());
    const QRect check = inPicture(places, "picker", "check", picker);
    const QRect tile = inPicture(places, "picker", "tile", picker);
    ASSERT_FALSE(check.isEmpty());
    EXPECT_TRUE(tile.contains(check)) << "the check mark lies on its tile";
    EXPECT_GT(coloursIn(picker, check), 2) << "the check mark is drawn";
  }
}

}  // namespace flashcard_cards_display_picture_tests
