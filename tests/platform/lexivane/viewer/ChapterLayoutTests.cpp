// A long chapter laid out a stretch at a time pages, finds and draws as the same chapter
// laid out in one document, while only the stretches near the places asked about keep
// their documents.
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/ChapterText.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/viewer/detail/ChapterLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr double columnWidth = 420;
constexpr double pageHeight = 520;

std::string words(int count, int seed)
{
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "word" + std::to_string((i * 7 + seed) % 101) + (i % 11 == 10 ? ". " : " ");
  return text;
}

// Paragraphs of many lengths (some of pages each, where a page seldom starts with a
// paragraph), headings, a list and a table; and, in the other, a paragraph far longer
// than a block, cut into pieces.
std::shared_ptr<const ChapterText> ordinaryChapter()
{
  std::string xhtml = "<html><body>";
  for (int i = 0; i < 700; ++i) {
    if (i % 5 == 0)
      xhtml += "<p>" + words(400 + i % 300, i) + "</p>";
    if (i % 97 == 0)
      xhtml += "<h2>Part " + std::to_string(i) + "</h2>";
    if (i == 300)
      xhtml += "<ol><li>" + words(30, 1) + "</li><li>" + words(40, 2) + "</li><li>" + words(25, 3) + "</li></ol>";
    if (i == 500)
      xhtml += "<table><tr><td>" + words(40, 4) + "</td><td>" + words(50, 5) + "</td></tr><tr><td>" + words(60, 6) +
               "</td><td>" + words(10, 7) + "</td></tr></table>";
    xhtml += "<p>" + words(10 + (i * 37) % 90, i) + "</p>";
  }
  xhtml += "</body></html>";
  return std::make_shared<const ChapterText>(ChapterBuilder::build(xhtml, 0, "long", "long.xhtml"));
}

std::shared_ptr<const ChapterText> oneParagraphChapter()
{
  return std::make_shared<const ChapterText>(
      ChapterBuilder::build("<html><body><p>" + words(60000, 3) + "</p></body></html>", 0, "one", "one.xhtml"));
}

// A bulleted list, items of many lengths, some holding a list of their own, broken by a
// numbered list longer than a stretch.
std::shared_ptr<const ChapterText> oneListChapter()
{
  std::string xhtml = "<html><body><ul>";
  for (int i = 0; i < 900; ++i) {
    xhtml += "<li>" + words(20 + (i * 53) % 120, i);
    if (i % 40 == 7)
      xhtml += "<ul><li>" + words(30, i) + "</li><li>" + words(12, i + 1) + "</li></ul>";
    xhtml += "</li>";
    if (i == 450) {
      xhtml += "</ul><ol>";
      for (int n = 0; n < 300; ++n)
        xhtml += "<li>" + words(35, n) + "</li>";
      xhtml += "</ol><ul>";
    }
  }
  xhtml += "</ul></body></html>";
  return std::make_shared<const ChapterText>(ChapterBuilder::build(xhtml, 0, "list", "list.xhtml"));
}

// A table of three columns far longer than a stretch, headed by a row of header cells:
// numbers, a short word and a paragraph a row. Deep in it stand the rows that size the
// columns (the longest number, the widest letter), so that columns taken from the rows
// laid out so far would be narrower than the whole table's.
std::shared_ptr<const ChapterText> oneTableChapter(const std::string& before = "")
{
  std::string xhtml = "<html><body>" + before + "<table><tr><th>No.</th><th>Name</th><th>Notes</th></tr>";
  for (int i = 0; i < 700; ++i) {
    const auto number = i == 610 ? std::string("1234567890123") : std::to_string(i * 37 % 1000);
    const auto name = i == 540 ? std::string("WWWWWW") : "word" + std::to_string(i % 13);
    xhtml += "<tr><td>" + number + "</td><td>" + name + "</td><td>" + words(30 + (i * 41) % 110, i) +
             (i % 9 == 4 ? "<b>" + words(6, i) + "</b>" : std::string()) + "</td></tr>";
  }
  xhtml += "</table><p>" + words(80, 4) + "</p></body></html>";
  return std::make_shared<const ChapterText>(ChapterBuilder::build(xhtml, 0, "table", "table.xhtml"));
}

// A long table whose cells' words alone would mislead about its columns: the widest
// letters in bold italic deep in the first column, a long word in an italic link and
// raised and lowered text in the second, and in the third styles nested across words
// and one cell of paragraphs whose middle line outruns every other cell.
std::shared_ptr<const ChapterText> markedUpTableChapter()
{
  std::string xhtml = "<html><body><table><tr><th>Key</th><th>Term</th><th>Gloss</th></tr>";
  for (int i = 0; i < 800; ++i) {
    auto key = i == 431 ? std::string("<b><i>WMW</i></b>") : std::to_string(i * 53 % 997);
    auto term = "term" + std::to_string(i % 17);
    if (i == 612)
      term = "<a href=\"#x\"><i>Incomprehensibilities</i></a>";
    if (i == 77)
      term = "H<sub>2</sub>O<sup>WWWW</sup>";
    auto gloss = words(20 + (i * 41) % 90, i);
    if (i % 7 == 3)
      gloss += "<span class=\"x\"><b>" + words(5, i) + "<i>" + words(4, i + 1) + "</i></b> tail</span>";
    if (i == 705)
      gloss = "<p>" + words(6, i) + "</p><p>" + words(160, i) + "</p><p>" + words(3, i) + "</p>";
    xhtml += "<tr><td>" + key + "</td><td>" + term + "</td><td>" + gloss + "</td></tr>";
  }
  xhtml += "</table></body></html>";
  return std::make_shared<const ChapterText>(ChapterBuilder::build(xhtml, 0, "terms", "terms.xhtml"));
}

std::unique_ptr<ChapterLayout> whole(const std::shared_ptr<const ChapterText>& chapter, double height = pageHeight)
{
  auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::make(*chapter, {}, nullptr));
  layout->layout(columnWidth, height);
  return layout;
}

std::unique_ptr<ChapterLayout> grown(const std::shared_ptr<const ChapterText>& chapter, double height = pageHeight)
{
  auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::Style{}, nullptr);
  layout->layout(columnWidth, height);
  while (!layout->growBySlice()) {
  }
  return layout;
}

QImage page(const ChapterLayout& layout, int index, const std::vector<ChapterLayout::Mark>& marks = {})
{
  QImage image(static_cast<int>(columnWidth), static_cast<int>(pageHeight), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(0, -index * pageHeight);
  layout.draw(painter, QRectF(0, index * pageHeight, columnWidth, pageHeight), marks, Qt::black);
  return image;
}

TEST(ChapterLayout, AChapterLaidOutInStretchesHasTheSamePagesAsInOneDocument)
{
  const auto chapter = ordinaryChapter();
  ASSERT_GT(chapter->length(), 4 * ChapterLayout::sectionCharacters);
  const auto one = whole(chapter);
  const auto parts = grown(chapter);
  ASSERT_EQ(parts->pageCount(), one->pageCount());
  for (int p = 0; p < one->pageCount(); ++p)
    EXPECT_EQ(parts->firstOffsetOfPage(p), one->firstOffsetOfPage(p)) << "page " << p;
  for (const auto& block : chapter->blocks)
    ASSERT_EQ(parts->pageOf(block.start + block.length / 2), one->pageOf(block.start + block.length / 2))
        << "offset " << block.start + block.length / 2;
  for (const auto& block : chapter->blocks) {
    const auto at = block.start + block.length / 3;
    EXPECT_DOUBLE_EQ(parts->lineTop(at), one->lineTop(at)) << "offset " << at;
  }
  // A stretch let go and made again draws what the one document draws, marks too.
  const std::vector<ChapterLayout::Mark> marks{{chapter->length() / 2 - 400, chapter->length() / 2 + 400, Qt::yellow, {}}};
  for (const int p : {0, 1, one->pageOf(chapter->length() / 2), one->pageCount() / 3, one->pageCount() - 1})
    EXPECT_EQ(page(*parts, p, marks), page(*one, p, marks)) << "page " << p;
  // A stretch from the middle of one to the next: its rectangles as in one document.
  const auto from = parts->firstOffsetOfPage(one->pageCount() / 2) - 300;
  const auto to = parts->firstOffsetOfPage(one->pageCount() / 2 + 3) + 300;
  EXPECT_EQ(parts->rectsFor(from, to), one->rectsFor(from, to));
  const QPointF point(columnWidth / 2, pageHeight * (one->pageCount() / 2) + 40);
  EXPECT_EQ(parts->offsetAt(point), one->offsetAt(point));
}

TEST(ChapterLayout, AHugeListIsLaidOutInStretchesThatPageAndDrawAsOneDocument)
{
  const auto chapter = oneListChapter();
  ASSERT_GT(chapter->length(), 4 * ChapterLayout::sectionCharacters);
  const auto one = whole(chapter);
  const auto parts = grown(chapter);
  ASSERT_EQ(parts->pageCount(), one->pageCount());
  for (int p = 0; p < one->pageCount(); ++p) {
    ASSERT_EQ(parts->firstOffsetOfPage(p), one->firstOffsetOfPage(p)) << "page " << p;
    // Every page, bullets, the numbered items' numbers and the nested lists' indents.
    EXPECT_EQ(page(*parts, p), page(*one, p)) << "page " << p;
  }
  for (const auto& block : chapter->blocks)
    ASSERT_DOUBLE_EQ(parts->lineTop(block.start), one->lineTop(block.start)) << "offset " << block.start;
  EXPECT_GT(parts->documentsKept(), 1U) << "the list is cut between its items";
  EXPECT_LE(parts->documentsKept(), ChapterLayout::keptSections + 1);
}

TEST(ChapterLayout, AHugeTableIsLaidOutInStretchesOfRowsThatPageAndDrawAsOneDocument)
{
  const auto chapter = oneTableChapter();
  ASSERT_GT(chapter->length(), 4 * ChapterLayout::sectionCharacters);
  const auto one = whole(chapter);
  const auto parts = grown(chapter);
  for (int p = 0; p < one->pageCount(); ++p) {
    ASSERT_EQ(parts->firstOffsetOfPage(p), one->firstOffsetOfPage(p)) << "page " << p;
    // Every page: the columns, the grid's lines where a stretch ends and the next begins.
    EXPECT_EQ(page(*parts, p), page(*one, p)) << "page " << p;
  }
  for (const auto& block : chapter->blocks)
    for (const auto& cell : block.cells)
      ASSERT_DOUBLE_EQ(parts->lineTop(cell.start), one->lineTop(cell.start)) << "offset " << cell.start;
  EXPECT_GT(parts->documentsKept(), 1U) << "the table is cut between its rows";
  EXPECT_LE(parts->documentsKept(), ChapterLayout::keptSections + 1);
}

// Qt draws a table from its top rounded to a whole pixel, and lays out the rows after a
// page break from the page's top: below a table that starts between pixels, those rows
// are drawn up to a pixel from where they are laid out. A stretch's table starts at a
// row, at a whole pixel, and draws its rows where they are laid out, so its text can
// stand a pixel from the one document's; where everything is, and what each page holds,
// is the same.
TEST(ChapterLayout, AHugeTableBelowTextPagesAsOneDocument)
{
  const auto chapter = oneTableChapter("<h2>Figures</h2><p>" + words(60, 9) + "</p>");
  const auto one = whole(chapter);
  const auto parts = grown(chapter);
  ASSERT_EQ(parts->pageCount(), one->pageCount());
  for (int p = 0; p < one->pageCount(); ++p) {
    ASSERT_EQ(parts->firstOffsetOfPage(p), one->firstOffsetOfPage(p)) << "page " << p;
    ASSERT_EQ(parts->linesBetween(p * pageHeight, (p + 1) * pageHeight), one->linesBetween(p * pageHeight, (p + 1) * pageHeight))
        << "page " << p;
  }
  for (const auto& block : chapter->blocks)
    for (const auto& cell : block.cells)
      ASSERT_DOUBLE_EQ(parts->lineTop(cell.start), one->lineTop(cell.start)) << "offset " << cell.start;
  for (const int p : {0, 1, 2, 100})
    EXPECT_EQ(page(*parts, p), page(*one, p)) << "page " << p;
  EXPECT_GT(parts->documentsKept(), 1U);
}

// The columns of a huge table are found laying out only the few rows that may hold a
// column's widest letter or longest line, not the whole table at its first page; they
// are the columns Qt gives the whole table in one document.
TEST(ChapterLayout, AHugeTablesColumnsComeFromAFewOfItsRowsAndAreTheWholeTables)
{
  for (const auto& chapter : {oneTableChapter(), markedUpTableChapter()}) {
    SCOPED_TRACE(chapter->idref);
    const auto row = std::ranges::find(chapter->blocks, ChapterText::BlockKind::tableRow, &ChapterText::Block::kind);
    ASSERT_NE(row, chapter->blocks.end());
    ASSERT_TRUE(ChapterDocument::cutsTable(*chapter, row->table));
    const auto rows = std::ranges::count(chapter->blocks, ChapterText::BlockKind::tableRow, &ChapterText::Block::kind);
    auto grids = std::make_shared<ChapterDocument::TableGrids>();
    ChapterDocument::Builder first(chapter, {}, nullptr, 0, 0, grids);
    first.document().setPageSize(QSizeF(columnWidth, pageHeight));
    first.addThrough(row->start + 1);
    ASSERT_EQ(grids->count(row->table), 1U);
    EXPECT_LT(grids->at(row->table).rowsLaidOut, static_cast<std::size_t>(rows / 5));

    const auto one = whole(chapter);
    const auto parts = grown(chapter);
    for (const auto& block : chapter->blocks)
      for (const auto& cell : block.cells) {
        const auto shown = parts->rectsFor(cell.start, cell.start + 1);
        const auto expected = one->rectsFor(cell.start, cell.start + 1);
        ASSERT_FALSE(shown.empty());
        ASSERT_FALSE(expected.empty());
        ASSERT_DOUBLE_EQ(shown.front().left(), expected.front().left()) << "offset " << cell.start;
        ASSERT_DOUBLE_EQ(parts->lineTop(cell.start), one->lineTop(cell.start)) << "offset " << cell.start;
      }
    for (const int p : {0, one->pageOf(chapter->length() / 2), one->pageCount() - 1})
      EXPECT_EQ(page(*parts, p), page(*one, p)) << "page " << p;
  }
}

TEST(ChapterLayout, AChapterLaidOutInStretchesScrollsAsInOneDocument)
{
  const auto chapter = ordinaryChapter();
  const auto one = whole(chapter, 0);
  const auto parts = grown(chapter, 0);
  EXPECT_DOUBLE_EQ(parts->height(), one->height());
  for (const auto& block : chapter->blocks)
    ASSERT_DOUBLE_EQ(parts->lineTop(block.start), one->lineTop(block.start)) << "offset " << block.start;
  // A window of the scroll over where one stretch ends and the next starts.
  for (const double y : {parts->height() / 3, parts->height() / 2, parts->height() - 300}) {
    QImage shown(static_cast<int>(columnWidth), 600, QImage::Format_RGB32);
    auto expected = shown;
    for (auto [image, layout] : {std::pair(&shown, parts.get()), std::pair(&expected, one.get())}) {
      image->fill(Qt::white);
      QPainter painter(image);
      painter.translate(0, -y);
      layout->draw(painter, QRectF(0, y, columnWidth, 600), {}, Qt::black);
    }
    EXPECT_EQ(shown, expected) << "at " << y;
    EXPECT_EQ(parts->firstOffsetAtOrBelow(y), one->firstOffsetAtOrBelow(y));
    EXPECT_EQ(parts->linesBetween(y, y + 600), one->linesBetween(y, y + 600));
  }
}

TEST(ChapterLayout, OnlyTheStretchesNearThePlacesAskedAboutKeepTheirDocuments)
{
  const auto chapter = ordinaryChapter();
  const auto parts = grown(chapter);
  EXPECT_LE(parts->documentsKept(), ChapterLayout::keptSections + 1) << "once the whole chapter is laid out";
  for (int p = 0; p < parts->pageCount(); p += 7)
    page(*parts, p);
  for (std::int64_t offset = 0; offset < chapter->length(); offset += 5000)
    parts->rectsFor(offset, offset + 40);
  EXPECT_LE(parts->documentsKept(), ChapterLayout::keptSections + 1) << "after pages all through it were drawn";
}

TEST(ChapterLayout, AParagraphLongerThanAStretchRunsOnPageAfterPage)
{
  const auto chapter = oneParagraphChapter();
  const auto parts = grown(chapter);
  const int pages = parts->pageCount();
  const auto one = whole(chapter);
  ASSERT_EQ(pages, one->pageCount());
  for (const int p : {1, pages / 2, pages - 1})
    EXPECT_EQ(page(*parts, p), page(*one, p)) << "page " << p;
  EXPECT_GT(pages, 100);
  std::int64_t before = -1;
  for (int p = 0; p < pages; ++p) {
    const auto first = parts->firstOffsetOfPage(p);
    ASSERT_GT(first, before) << "page " << p << " starts where the one before did";
    EXPECT_EQ(parts->pageOf(first), p);
    before = first;
  }
  EXPECT_EQ(parts->pageOf(chapter->length() - 1), pages - 1);
  EXPECT_EQ(parts->firstOffsetOfPage(pages), chapter->length());
  // Every character is on a page: the lines of each page run on from the one before.
  for (int p = 1; p < pages; ++p) {
    const auto start = parts->firstOffsetOfPage(p);
    const auto rects = parts->rectsFor(start - 1, start + 1);
    ASSERT_FALSE(rects.empty()) << "page " << p;
  }
  EXPECT_LE(parts->documentsKept(), ChapterLayout::keptSections + 1);
}

} // namespace

namespace {

// Whether the page shows any dark pixels.
bool pageInked(const QImage& image)
{
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (qRed(image.pixel(x, y)) < 128)
        return true;
  return false;
}

TEST(ChapterLayout, AFarPlaceIsLaidOutAheadAtOnceAndShowsOnTheChaptersOwnPageOnceGrownUpToIt)
{
  const std::vector<std::pair<const char*, std::shared_ptr<const ChapterText>>> chapters{
      {"paragraphs", ordinaryChapter()}, {"one paragraph", oneParagraphChapter()}, {"one list", oneListChapter()},
      {"one table", oneTableChapter()}};
  for (const auto& [name, chapter] : chapters) {
    SCOPED_TRACE(name);
    const auto place = chapter->length() * 9 / 10;
    ASSERT_GT(place, ChapterLayout::farCharacters + ChapterLayout::sectionCharacters);
    auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::Style{}, nullptr);
    layout->layout(columnWidth, pageHeight);
    const auto opened = layout->laidOutTo();

    // The place's page shows at once, the chapter's start no further laid out: the page
    // holds the place, runs on into the next and the ones before lead up to it.
    layout->jumpTo(place);
    const int shown = layout->pageOf(place);
    ASSERT_TRUE(layout->aheadFirstPage());
    EXPECT_LE(layout->firstOffsetOfPage(shown), place);
    EXPECT_GT(layout->firstOffsetOfPage(shown + 1), place);
    EXPECT_TRUE(pageInked(page(*layout, shown)));
    EXPECT_FALSE(layout->rectsFor(place, place + 1).empty());
    const int first = *layout->aheadFirstPage();
    EXPECT_LT(first + 3, shown) << "a few pages before the place show too";
    for (int p = first + 1; p <= shown + 3; ++p) {
      const auto start = layout->firstOffsetOfPage(p);
      ASSERT_GT(start, layout->firstOffsetOfPage(p - 1)) << "page " << p;
      ASSERT_FALSE(layout->rectsFor(start - 1, start + 1).empty()) << "the text runs on to page " << p;
    }
    EXPECT_EQ(layout->laidOutTo(), opened) << "the chapter was laid out up to the place";
    EXPECT_FALSE(layout->complete());
    EXPECT_LE(layout->documentsKept(), 2u);

    // The rest a slice at a time, as the viewer's turns run it; the stretch ahead is let
    // go once the chapter has grown past it, not before.
    auto before = layout->laidOutTo();
    bool settled = false;
    for (int turns = 0; !layout->complete() && turns < 1000; ++turns) {
      layout->growBySlice();
      ASSERT_LE(layout->laidOutTo() - before, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
      before = layout->laidOutTo();
      if (layout->settle()) {
        EXPECT_FALSE(settled);
        EXPECT_GT(layout->laidOutTo(), place);
        settled = true;
      }
      ASSERT_LE(layout->documentsKept(), ChapterLayout::keptSections + 2);
    }
    ASSERT_TRUE(settled);
    ASSERT_TRUE(layout->complete());
    const auto one = whole(chapter);
    const int expected = one->pageOf(place);
    EXPECT_EQ(layout->pageOf(place), expected);
    EXPECT_EQ(layout->firstOffsetOfPage(expected), one->firstOffsetOfPage(expected));
    EXPECT_EQ(layout->pageCount(), one->pageCount());
    EXPECT_EQ(page(*layout, expected), page(*one, expected));
  }
}

TEST(ChapterLayout, AFarPlaceScrolledToIsLaidOutAheadAndItsLinesFollowOneAnotherAsInTheWholeChapter)
{
  const auto chapter = ordinaryChapter();
  const auto place = chapter->length() * 9 / 10;
  auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::Style{}, nullptr);
  layout->layout(columnWidth, 0);
  const auto opened = layout->laidOutTo();
  layout->jumpTo(place);
  const double top = layout->lineTop(place);
  const auto lines = layout->linesBetween(top - 300, top + 300);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_LE(layout->firstOffsetAtOrBelow(top), place);
  EXPECT_GT(layout->firstOffsetAtOrBelow(top + 1), place);
  EXPECT_FALSE(layout->rectsFor(place, place + 1).empty());
  EXPECT_GT(layout->height(), top);
  EXPECT_EQ(layout->laidOutTo(), opened) << "the chapter was laid out up to the place";

  std::optional<double> moved;
  for (int turns = 0; !layout->complete() && turns < 1000; ++turns) {
    layout->growBySlice();
    if (const auto settled = layout->settle())
      moved = settled;
  }
  ASSERT_TRUE(moved);
  const auto one = whole(chapter, 0);
  EXPECT_NEAR(top + *moved, one->lineTop(place), 0.01);
  EXPECT_NEAR(layout->lineTop(place), one->lineTop(place), 0.01);
  const auto after = one->linesBetween(top + *moved - 300, top + *moved + 300);
  ASSERT_EQ(after.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_NEAR(after[i].top(), lines[i].top() + *moved, 0.01) << "line " << i;
}

TEST(ChapterLayout, AStretchLaidOutAheadReachesBackForThePagesBeforeIt)
{
  const auto chapter = ordinaryChapter();
  const auto place = chapter->length() * 9 / 10;
  auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::Style{}, nullptr);
  layout->layout(columnWidth, pageHeight);
  layout->jumpTo(place);
  const auto from = layout->firstOffsetOfPage(*layout->aheadFirstPage());
  layout->reachBack();
  ASSERT_TRUE(layout->aheadFirstPage());
  const int first = *layout->aheadFirstPage();
  EXPECT_LT(layout->firstOffsetOfPage(first), from);
  const int at = layout->pageOf(from);
  EXPECT_GT(at, first);
  EXPECT_FALSE(layout->rectsFor(from, from + 1).empty());
  EXPECT_LT(layout->laidOutTo(), from) << "the chapter was laid out up to the place";
  // Each reach back lays out about a stretch, however far back it reached before: the
  // stretch holds the pages before the ones it showed and a slice of those.
  const auto one = whole(chapter);
  const double pagesPerCharacter = static_cast<double>(one->pageCount()) / static_cast<double>(chapter->length());
  const auto most = static_cast<int>(
      std::ceil(pagesPerCharacter * (ChapterLayout::sectionCharacters + ChapterLayout::sliceCharacters + 2 * ChapterDocument::longestBlock))) + 2;
  const auto laid = layout->laidOutTo();
  int reached = 1;
  while (layout->reachBack()) {
    ASSERT_LT(++reached, 100);
    ASSERT_TRUE(layout->aheadFirstPage());
    ASSERT_LE(layout->pageCount() - *layout->aheadFirstPage(), most) << "reach " << reached;
    ASSERT_EQ(layout->laidOutTo(), laid);
  }
  EXPECT_GT(reached, 5);
  // Reaching back to near what is laid out from the start, it lays out nothing at once:
  // the chapter's start grows up to it a slice at a time, then lets it go.
  ASSERT_TRUE(layout->aheadFirstPage());
  EXPECT_FALSE(layout->reachBack());
  EXPECT_EQ(layout->laidOutTo(), laid);
  bool settled = false;
  for (int turns = 0; !settled && turns < 1000; ++turns) {
    const auto before = layout->laidOutTo();
    layout->growBySlice();
    ASSERT_LE(layout->laidOutTo() - before, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
    settled = layout->settle().has_value();
  }
  ASSERT_TRUE(settled);
  EXPECT_FALSE(layout->aheadFirstPage());
  EXPECT_TRUE(layout->reachBack());
  EXPECT_EQ(layout->pageOf(place), one->pageOf(place));
}

// The most pages a stretch laid out ahead holds: a stretch before the place, a slice
// past it and the blocks each of those ends in.
int mostPagesAhead(const ChapterLayout& one, const ChapterText& chapter)
{
  const double pagesPerCharacter = static_cast<double>(one.pageCount()) / static_cast<double>(chapter.length());
  return static_cast<int>(std::ceil(pagesPerCharacter * (ChapterLayout::sectionCharacters + ChapterLayout::sliceCharacters +
                                                         2 * ChapterDocument::longestBlock))) + 2;
}

// A jump lays out no more at once than a stretch of its own holds, however near past what
// is laid out the place is: one not even a stretch on is laid out up to, one further gets
// its own stretch, from the chapter's start or past a stretch laid out ahead before. Once
// the chapter has grown past it, its page and line are the whole chapter's.
TEST(ChapterLayout, APlaceFurtherThanItsOwnStretchWouldHoldIsLaidOutAheadHoweverNear)
{
  constexpr auto section = ChapterLayout::sectionCharacters;
  const std::vector<std::pair<const char*, std::shared_ptr<const ChapterText>>> chapters{
      {"paragraphs", ordinaryChapter()}, {"one paragraph", oneParagraphChapter()}, {"one list", oneListChapter()},
      {"one table", oneTableChapter()}};
  struct Case {
    const char* name;
    double height;
    std::int64_t past; // how far past what is laid out
    bool farFirst;     // past a stretch laid out ahead for a far place first
    bool ahead;        // whether it gets a stretch of its own
  };
  const std::vector<Case> cases{
      {"within a stretch, on pages", pageHeight, section, false, false},
      {"two stretches on, on pages", pageHeight, 2 * section, false, true},
      {"three stretches on, scrolled", 0, 3 * section, false, true},
      {"nearly four stretches on, on pages", pageHeight, 4 * section - 2000, false, true},
      {"two stretches past a stretch ahead, on pages", pageHeight, 2 * section, true, true},
  };
  // The most a jump lays out: a stretch before the place and a slice past it, each to
  // the end of a block.
  constexpr auto most = section + ChapterLayout::sliceCharacters + 2 * ChapterDocument::longestBlock;
  for (const auto& [name, chapter] : chapters) {
    const auto paged = whole(chapter, pageHeight);
    const auto scrolled = whole(chapter, 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ", " + c.name);
      const auto& one = c.height > 0 ? paged : scrolled;
      auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::Style{}, nullptr);
      layout->layout(columnWidth, c.height);
      const auto opened = layout->laidOutTo();
      std::int64_t from = opened;
      if (c.farFirst) {
        const auto far = opened + 5 * section / 2;
        layout->jumpTo(far);
        (void)layout->lineTop(far);
        ASSERT_TRUE(layout->aheadFirstPage());
        // Past the end of what its stretch holds: a slice past the place, to a block's end.
        from = far + ChapterLayout::sliceCharacters + ChapterDocument::longestBlock;
      }
      const auto place = from + c.past;
      ASSERT_LT(place + ChapterLayout::sliceCharacters, chapter->length());

      layout->jumpTo(place);
      const double top = layout->lineTop(place);
      const int shown = layout->pageOf(place);
      if (!c.ahead) {
        EXPECT_FALSE(layout->aheadFirstPage());
        EXPECT_GT(layout->laidOutTo(), place) << "laid out up to the place";
        EXPECT_LE(layout->laidOutTo() - opened, most);
        if (c.height > 0)
          EXPECT_EQ(shown, one->pageOf(place));
        else
          EXPECT_DOUBLE_EQ(top, one->lineTop(place));
        continue;
      }
      EXPECT_EQ(layout->laidOutTo(), opened) << "the chapter was laid out up to the place";
      ASSERT_TRUE(layout->aheadFirstPage()) << "the place got no stretch of its own";
      if (c.height > 0) {
        const int held = layout->pageCount() - *layout->aheadFirstPage();
        EXPECT_LE(held, mostPagesAhead(*one, *chapter)) << "the stretch ahead was grown up to the place";
        EXPECT_LE(layout->firstOffsetOfPage(shown), place);
        EXPECT_GT(layout->firstOffsetOfPage(shown + 1), place);
        EXPECT_TRUE(pageInked(page(*layout, shown)));
      }
      EXPECT_FALSE(layout->rectsFor(place, place + 1).empty());
      EXPECT_LE(layout->documentsKept(), 2u);

      // The rest a slice a turn; the stretch ahead is let go once grown past.
      std::optional<double> moved;
      for (int turns = 0; !layout->complete(); ++turns) {
        ASSERT_LT(turns, 1000);
        const auto before = layout->laidOutTo();
        layout->growBySlice();
        ASSERT_LE(layout->laidOutTo() - before, ChapterLayout::sliceCharacters + ChapterDocument::longestBlock);
        if (const auto settled = layout->settle()) {
          EXPECT_FALSE(moved);
          EXPECT_GT(layout->laidOutTo(), place);
          moved = settled;
        }
      }
      ASSERT_TRUE(moved);
      if (c.height > 0) {
        const int expected = one->pageOf(place);
        EXPECT_EQ(layout->pageOf(place), expected);
        EXPECT_EQ(layout->firstOffsetOfPage(expected), one->firstOffsetOfPage(expected));
        EXPECT_EQ(layout->pageCount(), one->pageCount());
        EXPECT_EQ(page(*layout, expected), page(*one, expected));
      } else {
        EXPECT_NEAR(top + *moved, one->lineTop(place), 0.01);
        EXPECT_DOUBLE_EQ(layout->lineTop(place), one->lineTop(place));
        EXPECT_DOUBLE_EQ(layout->height(), one->height());
      }
    }
  }
}

TEST(ChapterLayout, AGrowingChaptersEstimatedHeightIsTheWholeChaptersOnceLaidOut)
{
  const auto chapter = oneParagraphChapter();
  const auto one = whole(chapter, 0);
  auto layout = std::make_unique<ChapterLayout>(chapter, ChapterDocument::Style{}, nullptr);
  layout->layout(columnWidth, 0);
  ASSERT_FALSE(layout->complete());
  // Of one paragraph, every part as tall per character: about the whole chapter's
  // height from its first slice on, as it grows and with a far place laid out ahead.
  EXPECT_NEAR(layout->estimatedHeight(), one->height(), one->height() * 0.02);
  EXPECT_GE(layout->estimatedHeight(), layout->height());
  layout->jumpTo(chapter->length() * 9 / 10);
  EXPECT_NEAR(layout->estimatedHeight(), one->height(), one->height() * 0.02);
  for (int turns = 0; !layout->complete(); ++turns) {
    ASSERT_LT(turns, 1000);
    layout->growBySlice();
    (void)layout->settle();
    ASSERT_NEAR(layout->estimatedHeight(), one->height(), one->height() * 0.02);
  }
  EXPECT_DOUBLE_EQ(layout->estimatedHeight(), layout->height());
  EXPECT_NEAR(layout->estimatedHeight(), one->height(), 0.01);
}

} // namespace
