#include "platform/lexivane/books/FigureCollection.h"
#include "platform/lexivane/viewer/JQBookContentControls.h"
#include "ViewerEpub.h"
#include "support/lexivane/ViewerDriver.h"

#include "ViewerEpub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

// This file's own names, apart from those of the sources a unity build merges with it.
namespace viewer_picture_tests {

namespace {

const std::filesystem::path demoBook =
    std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service" / "books" / "9780000000019.epub";
const std::filesystem::path captures = LEXISHELF_TEST_OUTPUT_DIR;

bool near(const CGColor& color, int red, int green, int blue)
{
  const auto close = [](double value, int wanted) { return std::abs(value * 255 - wanted) < 3; };
  return close(color.red, red) && close(color.green, green) && close(color.blue, blue);
}

double luminance(const CGColor& color)
{
  return 0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue;
}

// Pixels of the middle band of the view that differ clearly from the page colour.
int inkPixels(const FrameCapture& frame, double pageLuminance)
{
  int ink = 0;
  for (int y = frame.height() / 5; y < frame.height() * 4 / 5; y += 2)
    for (int x = frame.width() / 5; x < frame.width() * 4 / 5; x += 2)
      if (std::abs(luminance(frame.pixel(x, y)) - pageLuminance) > 0.35)
        ++ink;
  return ink;
}

struct Case {
  const char* name;
  bool continuous;
  int mode;
  int pageRed, pageGreen, pageBlue;
  bool facing = false;
};

class ViewerPictures : public testing::TestWithParam<Case> {};

TEST_P(ViewerPictures, AChapterWithAFigureLooksLikeABookPage)
{
  const auto& which = GetParam();
  ViewerBookFixture books;
  books.fixture.config->contentControls = true;
  const auto book = books.sideLoad(demoBook, "tidepools.epub");
  const auto figures = awaitTask(book->getFigures({}));
  ASSERT_TRUE(figures && figures->count() > 0);
  const auto figure = figures->bookLocation(figures->tokens().front());
  ASSERT_TRUE(figure);

  const int width = which.facing ? 1280 : 900;
  constexpr int height = 700;
  ViewerDriver driver(book, width, height);
  driver.show();
  driver.setContinuous(which.continuous);
  driver.viewer().setPreferFacingPages(which.facing);
  const auto controls = driver.viewer().contentControls();
  ASSERT_TRUE(controls);
  controls->setMode(which.mode);
  driver.settle();
  driver.navigate(*figure);
  ASSERT_TRUE(driver.shows(*figure));

  const auto file = captures / (std::string("chapter-with-figure-") + which.name + ".png");
  ASSERT_TRUE(ViewerTestHooks::savePNG(driver.viewer(), file.string())) << file;
  const auto frame = ViewerTestHooks::capture(driver.viewer());
  ASSERT_EQ(frame.width(), width);
  EXPECT_TRUE(near(frame.pixel(4, 4), which.pageRed, which.pageGreen, which.pageBlue)) << "the page colour fills the margin";
  EXPECT_TRUE(near(frame.pixel(width - 30, height - 4), which.pageRed, which.pageGreen, which.pageBlue));
  const double page = luminance({which.pageRed / 255.0, which.pageGreen / 255.0, which.pageBlue / 255.0, 1});
  EXPECT_GT(inkPixels(frame, page), 400) << "text and the figure show on the page";
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, ViewerPictures,
                         testing::Values(Case{"paginated-day", false, 0, 0xFF, 0xFF, 0xFF},
                                         Case{"paginated-night", false, 1, 0x2F, 0x2F, 0x38},
                                         Case{"continuous-day", true, 0, 0xFF, 0xFF, 0xFF},
                                         Case{"continuous-night", true, 1, 0x2F, 0x2F, 0x38},
                                         Case{"paginated-sepia", false, 2, 0xE7, 0xDC, 0xD1},
                                         Case{"continuous-cyan", true, 3, 0xD8, 0xE8, 0xF0},
                                         Case{"facing-day", false, 0, 0xFF, 0xFF, 0xFF, true}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

} // namespace

namespace {

// The first pixel, row by row, near the colour, or none.
std::optional<std::pair<int, int>> find(const FrameCapture& frame, int red, int green, int blue)
{
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (near(frame.pixel(x, y), red, green, blue))
        return std::pair{x, y};
  return std::nullopt;
}

// A picture is laid on the page as it is: where it is transparent the page colour of
// the night and sepia modes shows through, and an opaque picture keeps its own ground.
TEST(ViewerPictureGround, TransparentPartsShowThePageAndOpaqueOnesKeepTheirGround)
{
  ViewerBookFixture books;
  books.fixture.config->contentControls = true;
  ViewerEpub epub;
  // Each picture is 200 x 100 with a coloured square in its middle; only the second has
  // a ground of its own (white).
  const std::string square = R"(<rect x="80" y="30" width="40" height="40" fill="#)";
  epub.extra = {{"OEBPS/images/clear.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)" +
                                               square + R"(C00000"/></svg>)"},
                {"OEBPS/images/plate.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                                           R"(<rect width="200" height="100" fill="#FFFFFF"/>)" +
                                               square + R"(0000C0"/></svg>)"}};
  epub.extraManifest = {R"(<item id="clear" href="images/clear.svg" media-type="image/svg+xml"/>)",
                        R"(<item id="plate" href="images/plate.svg" media-type="image/svg+xml"/>)"};
  epub.chapters = {{"ch1", "<p>Pictures</p><p><img src=\"../images/clear.svg\" alt=\"Clear\"/></p>"
                           "<p><img src=\"../images/plate.svg\" alt=\"Plate\"/></p>"}};
  const auto file = books.fixture.root() / "grounds.epub";
  epub.write(file);
  const auto book = books.sideLoad(file, "grounds.epub");

  struct Mode {
    int mode;
    int red, green, blue;
  };
  for (const Mode& page : {Mode{1, 0x2F, 0x2F, 0x38}, Mode{2, 0xE7, 0xDC, 0xD1}}) {
    ViewerDriver driver(book, 900, 700);
    driver.show();
    driver.setContinuous(false);
    driver.viewer().contentControls()->setMode(page.mode);
    driver.settle();
    const auto frame = ViewerTestHooks::capture(driver.viewer());
    const auto red = find(frame, 0xC0, 0, 0);
    const auto blue = find(frame, 0, 0, 0xC0);
    ASSERT_TRUE(red && blue) << "mode " << page.mode << ": both pictures on the first page";
    EXPECT_TRUE(near(frame.pixel(red->first - 20, red->second + 10), page.red, page.green, page.blue))
        << "mode " << page.mode << ": the page colour through the transparent picture";
    EXPECT_TRUE(near(frame.pixel(blue->first - 20, blue->second + 10), 0xFF, 0xFF, 0xFF))
        << "mode " << page.mode << ": the opaque picture's own ground";
  }
}

// A list's bullets are the page's text: on a night page they are light like the words,
// never the black that the day page's text is.
TEST(ViewerListBullets, BulletsTakeThePagesTextColourInEveryMode)
{
  ViewerBookFixture books;
  books.fixture.config->contentControls = true;
  ViewerEpub epub;
  epub.chapters = {{"ch1", "<ul><li>Anemones</li><li>Crabs</li><li>Limpets</li></ul>"}};
  const auto file = books.fixture.root() / "bullets.epub";
  epub.write(file);
  const auto book = books.sideLoad(file, "bullets.epub");

  for (const int mode : {0, 1, 2}) {
    ViewerDriver driver(book, 900, 700);
    driver.show();
    driver.setContinuous(false);
    driver.viewer().contentControls()->setMode(mode);
    driver.settle();
    const auto frame = ViewerTestHooks::capture(driver.viewer());
    const double page = luminance(frame.pixel(4, 4));
    // The text's ink is what stands furthest from the page; no pixel may stand on the
    // other side of the page (darker than a night page, as black bullets would).
    int towardsText = 0;
    int againstText = 0;
    const bool darkPage = page < 0.5;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        const double shift = luminance(frame.pixel(x, y)) - page;
        towardsText += darkPage ? shift > 0.3 : shift < -0.3;
        againstText += darkPage ? shift < -0.1 : shift > 0.1;
      }
    EXPECT_GT(towardsText, 100) << "mode " << mode << ": the items' words show";
    EXPECT_EQ(againstText, 0) << "mode " << mode << ": ink on the wrong side of the page's colour";
  }
}

TEST(ViewerFigureClicks, AClickOnAFigureSelectsItOnlyWhenTheConfigurationAllowsIt)
{
  ViewerBookFixture books;
  const auto book = books.sideLoad(demoBook, "tidepools.epub");
  const auto figures = awaitTask(book->getFigures({}));
  ASSERT_TRUE(figures && figures->count() > 0);
  const auto token = figures->tokens().front();
  const auto figure = *figures->bookLocation(token);
  ViewerDriver driver(book, 900, 700);
  driver.show();
  driver.navigate(figure);
  // The picture's character: the figure's place may be just before it.
  std::vector<NSRect> rects;
  for (std::int64_t offset = figure.offset(); rects.empty() && offset < figure.offset() + 3; ++offset)
    rects = driver.viewer().rectsForRange(JQBookTextRange(JQBookLocation(book->id(), figure.spineIndex(), figure.idref(), offset),
                                                          JQBookLocation(book->id(), figure.spineIndex(), figure.idref(), offset + 1), 0));
  ASSERT_FALSE(rects.empty());
  const NSPoint middle{rects.front().midX(), rects.front().midY()};

  driver.delegate().clear();
  driver.click(middle);
  EXPECT_EQ(driver.delegate().only("imageSelected").size(), 0u);
  EXPECT_EQ(driver.delegate().only("unhandledContentTap").size(), 2u);

  books.fixture.config->selectImage = true;
  driver.delegate().clear();
  driver.click(middle);
  const auto selected = driver.delegate().only("imageSelected");
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_NE(selected[0].find(figures->imageDataPath(token)), std::string::npos) << selected[0];
  EXPECT_NE(selected[0].find("A bar chart of tide height"), std::string::npos) << "with its alt text";
  ASSERT_TRUE(driver.delegate().lastMenuLocation);
  EXPECT_FALSE(driver.delegate().lastMenuLocation->targetRect().isEmpty());

  driver.delegate().clear();
  driver.click(middle, 2);
  EXPECT_EQ(driver.delegate().only("imageDoubleClicked").size(), 1u);

  // The secondary button offers the same menu; beside the figure it offers nothing.
  driver.delegate().clear();
  driver.rightClick(middle);
  const auto menu = driver.delegate().only("imageSelected");
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0], selected[0]);
  driver.delegate().clear();
  driver.rightClick(NSPoint{middle.x, 5});
  EXPECT_TRUE(driver.delegate().only("imageSelected").empty());
  EXPECT_TRUE(driver.delegate().only("unhandledContentTap").empty());
}

} // namespace

namespace {

TEST(ViewerLargeBook, ItsFirstChapterOpensOnAPageOfText)
{
  ViewerBookFixture books;
  const auto book = books.sideLoad(std::filesystem::path(LEXISHELF_RESOURCES_DIR) / "demo-service" / "books" /
                                       "9780000000057.epub",
                                   "large.epub");
  ViewerDriver driver(book, 1000, 760);
  driver.show();
  driver.setContinuous(false);
  driver.nextPage();
  driver.nextPage();
  const auto file = captures / "large-book-page.png";
  ASSERT_TRUE(ViewerTestHooks::savePNG(driver.viewer(), file.string()));
  const auto frame = ViewerTestHooks::capture(driver.viewer());
  EXPECT_GT(inkPixels(frame, 1.0), 1000);
}

} // namespace

namespace {

// Ink of each band of rows that holds some, top to bottom: a band is a line of text.
std::vector<int> inkOfLines(const FrameCapture& frame)
{
  std::vector<int> lines;
  bool inLine = false;
  for (int y = 0; y < frame.height(); ++y) {
    int ink = 0;
    for (int x = 0; x < frame.width(); ++x)
      ink += luminance(frame.pixel(x, y)) < 0.5;
    if (ink > 0 && !inLine)
      lines.push_back(0);
    if (ink > 0)
      lines.back() += ink;
    inLine = ink > 0;
  }
  return lines;
}

// Japanese and Chinese pages draw their own glyphs, not boxes: a line of a one-stroke
// character holds far less ink than a line of a many-stroke one, where boxes (or nothing)
// would hold the same.
TEST(ViewerCjkText, JapaneseAndChinesePagesDrawRealGlyphs)
{
  struct Language {
    const char* code;
    const char* light; // 一, one stroke
    const char* heavy;
    const char* sentence;
  };
  const Language languages[] = {
      {"ja", "一", "鬱", "潮は一日に二度満ちて、岩の間に潮だまりを残します。"},
      {"zh", "一", "龘", "潮水每天涨落两次，在岩石之间留下潮池。"},
  };
  for (const auto& language : languages) {
    ViewerEpub epub;
    const auto repeated = [](const std::string& glyph) {
      std::string line;
      for (int i = 0; i < 12; ++i)
        line += glyph;
      return line;
    };
    epub.chapters = {{"ch1", std::string("<div lang=\"") + language.code + "\"><p>" + repeated(language.light) +
                                 "</p><p>" + repeated(language.heavy) + "</p><p>" + language.sentence + "</p></div>"}};
    ViewerBookFixture books;
    const auto file = books.fixture.root() / "cjk.epub";
    epub.write(file);
    ViewerDriver driver(books.sideLoad(file, std::string(language.code) + ".epub"), 700, 500);
    driver.show();
    driver.setContinuous(false);
    std::filesystem::create_directories(captures);
    ASSERT_TRUE(ViewerTestHooks::savePNG(driver.viewer(), (captures / (std::string("cjk-") + language.code + ".png")).string()));
    const auto lines = inkOfLines(ViewerTestHooks::capture(driver.viewer()));
    ASSERT_GE(lines.size(), 3u) << language.code;
    EXPECT_GT(lines[1], 3 * lines[0]) << language.code << ": " << lines[0] << " and " << lines[1]
                                      << " dark pixels: the glyphs are boxes";
  }
}

} // namespace

}  // namespace viewer_picture_tests
