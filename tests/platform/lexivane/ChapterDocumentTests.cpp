// The rich-text document of a chapter holds the chapter's text position for position,
// so locations mean the same place in layout, search and anchoring.
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/demo/DemoService.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <filesystem>
#include <tuple>

namespace {

// The document's characters with block separators (a table's frame characters too) as
// the chapter writes them.
std::u16string documentText(const QTextDocument& document)
{
  auto raw = document.toRawText();
  for (const QChar separator : {QChar(QChar::ParagraphSeparator), QChar(0xFDD0), QChar(0xFDD1)})
    raw.replace(separator, QChar(u'\n'));
  return raw.toStdU16String();
}

// The chapter's text as the document holds it: a cell's separator is a frame character.
std::u16string framed(std::u16string text)
{
  std::ranges::replace(text, u'\t', u'\n');
  return text;
}

TEST(ChapterDocument, HoldsTheChapterTextOfEveryDemoChapterPositionForPosition)
{
  const auto service = DemoService::load(DemoService::shippedDirectory());
  for (const auto& entry : service.books()) {
    if (entry.isPdf())
      continue;
    const auto book = BookTextReader::read(service.bookFile(entry), entry.id, nullptr);
    for (const auto& chapter : book->chapters) {
      const auto document = ChapterDocument::make(*chapter, {}, nullptr);
      ASSERT_EQ(documentText(*document), chapter->text) << entry.id << " " << chapter->path;
      for (const auto& block : chapter->blocks)
        EXPECT_EQ(document->findBlock(static_cast<int>(block.start)).position(), block.start) << chapter->path;
    }
  }
}

TEST(ChapterDocument, ListsTablesBreaksAndPicturesKeepTheirPositions)
{
  const auto chapter = ChapterBuilder::build(
      "<html><body><h1>Head</h1><ol><li>one<p>more of one</p></li><li>two</li></ol>"
      "<pre>a\n b</pre><table><tr><td>k</td><td>v</td></tr></table>"
      "<p>x<br/>y <img src='p.png' width='40' height='20'/> <a href='#z'>z</a></p>"
      "<figure><svg><circle r='3'/></svg><figcaption>c</figcaption></figure></body></html>",
      0, "c", "c.xhtml");
  const auto document = ChapterDocument::make(chapter, {}, nullptr);
  EXPECT_EQ(documentText(*document), framed(chapter.text));
  const auto link = document->findBlock(static_cast<int>(chapter.text.find(u'z'))).begin();
  bool sawLink = false;
  for (auto fragment = link; !fragment.atEnd(); ++fragment)
    sawLink = sawLink || fragment.fragment().charFormat().anchorHref() == "#z";
  EXPECT_TRUE(sawLink);
}

std::uint32_t crc32(const QByteArray& bytes)
{
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
  QByteArray chunk;
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk += static_cast<char>((length >> shift) & 0xFF);
  const QByteArray typed = QByteArray(type) + data;
  const auto crc = crc32(typed);
  chunk += typed;
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk += static_cast<char>((crc >> shift) & 0xFF);
  return chunk;
}

// A PNG whose header claims 60 000 x 60 000 pixels, over a few bytes of picture.
std::string hugePngHeader()
{
  QByteArray header;
  for (const std::uint32_t side : {60000u, 60000u})
    for (int shift = 24; shift >= 0; shift -= 8)
      header += static_cast<char>((side >> shift) & 0xFF);
  header += QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
  const auto deflated = qCompress(QByteArray(64, '\0')).mid(4);
  const auto png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", deflated) +
                   pngChunk("IEND", {});
  return png.toStdString();
}

// A picture too large to decode, or one the book lacks, is drawn as the missing-picture
// sign above its caption, never as nothing.
TEST(ChapterDocument, APictureThatCannotBeDrawnShowsTheMissingPictureSign)
{
  const auto huge = hugePngHeader();
  EXPECT_EQ(JQImage::decode({huge.begin(), huge.end()}), nullptr) << "no memory is spent on it";
  for (const std::string source : {"huge.png", "absent.png"}) {
    const auto chapter = ChapterBuilder::build("<html><body><figure><img src='" + source +
                                                   "'/><figcaption>The caption</figcaption></figure></body></html>",
                                               0, "c", "c.xhtml");
    const auto document = ChapterDocument::make(chapter, {}, [&](const std::string& path) {
      return path == "huge.png" ? JQImage::decode({huge.begin(), huge.end()}) : nullptr;
    });
    EXPECT_EQ(documentText(*document), chapter.text);
    document->setTextWidth(400);
    QImage page(400, static_cast<int>(document->size().height()), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document->drawContents(&painter);
    painter.end();
    std::filesystem::create_directories("screens");
    page.save(QString::fromStdString("screens/chapter-document-missing-" + source));
    const auto caption = document->findBlock(static_cast<int>(chapter.text.find(u'T')));
    const int pictureBottom = static_cast<int>(document->documentLayout()->blockBoundingRect(caption).top());
    EXPECT_GE(pictureBottom, 100) << source << ": the picture keeps its room";
    int grey = 0;
    for (int y = 0; y < pictureBottom; ++y)
      for (int x = 0; x < page.width(); ++x)
        grey += page.pixelColor(x, y) == QColor(0xEE, 0xEE, 0xEE);
    EXPECT_GT(grey, 5000) << source;
  }
}

// A table of paragraphs and a table of plain cells, three by three: each cell's text
// stays within its column and row, lines wrapped inside it.
TEST(ChapterDocument, TablesKeepTheirGridWhateverTheirCellsHold)
{
  std::string body = "<h2>Paragraph cells</h2><table>";
  for (int r = 0; r < 3; ++r) {
    body += "<tr>";
    for (int c = 0; c < 3; ++c)
      body += "<td><p>Row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
              "</p><p>a second paragraph of the cell</p></td>";
    body += "</tr>";
  }
  body += "</table><h2>Plain cells</h2><table>";
  for (int r = 0; r < 3; ++r) {
    body += "<tr>";
    for (int c = 0; c < 3; ++c)
      body += "<td>" + std::string(c == 0 ? "A plain cell long enough to need several lines in its column" : "short") +
              " r" + std::to_string(r + 1) + "c" + std::to_string(c + 1) + "</td>";
    body += "</tr>";
  }
  body += "</table><p>After the tables.</p>";
  const auto chapter = ChapterBuilder::build("<html><body>" + body + "</body></html>", 0, "c", "c.xhtml");
  ChapterDocument::Style style;
  style.fontPixelSize = 16;
  const auto document = ChapterDocument::make(chapter, style, nullptr);
  EXPECT_EQ(documentText(*document), framed(chapter.text));
  document->setTextWidth(600);

  QImage page(640, static_cast<int>(document->size().height()) + 40, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.translate(20, 20);
  document->drawContents(&painter);
  painter.end();
  std::filesystem::create_directories("screens");
  page.save("screens/chapter-document-tables.png");

  // Where each cell's text lies: cells of a row side by side, rows one below the other.
  const auto cellRect = [&](const std::string& text) {
    const auto at = chapter.text.find(QString::fromStdString(text).toStdU16String());
    EXPECT_NE(at, std::u16string::npos) << text;
    return document->documentLayout()->blockBoundingRect(document->findBlock(static_cast<int>(at)));
  };
  for (const auto& [first, second, below] :
       {std::tuple{"Row 1 column 1", "Row 1 column 2", "Row 2 column 1"},
        std::tuple{"Row 2 column 2", "Row 2 column 3", "Row 3 column 2"},
        std::tuple{"A plain cell long enough", "short r1c2", "A plain cell long enough to need several lines in its column r2"}}) {
    const auto left = cellRect(first);
    const auto right = cellRect(second);
    const auto under = cellRect(below);
    EXPECT_LE(left.right(), right.left()) << first << " runs into " << second;
    EXPECT_NEAR(left.top(), right.top(), 1) << first << " and " << second << " share a row";
    EXPECT_GT(under.top(), left.bottom()) << below << " is below " << first;
    EXPECT_NEAR(under.left(), left.left(), 1) << below << " is in the column of " << first;
  }
  EXPECT_GT(cellRect("A plain cell long enough").height(), 40) << "the long cell wraps within its column";
  // The grid is drawn: a vertical rule between the first two columns of the first table.
  const auto rule = static_cast<int>(cellRect("Row 1 column 2").left()) + 20;
  int ruled = 0;
  for (int x = rule - 8; x <= rule; ++x)
    ruled += page.pixelColor(x, static_cast<int>(cellRect("Row 1 column 2").center().y()) + 20) != Qt::white;
  EXPECT_GT(ruled, 0);
}

// What a reader sees: a chapter with its figure, drawn into a PNG under the build
// folder for a look, and a few pixels checked.
TEST(ChapterDocument, DrawsAChapterWithItsFigure)
{
  const auto service = DemoService::load(DemoService::shippedDirectory());
  const auto* entry = service.book("9780000000019");
  ASSERT_TRUE(entry);
  const auto file = service.bookFile(*entry);
  const auto book = BookTextReader::read(file, entry->id, nullptr);
  const ChapterText* withFigure = nullptr;
  for (const auto& chapter : book->chapters)
    if (!chapter->figures.empty() && !withFigure)
      withFigure = chapter.get();
  ASSERT_TRUE(withFigure);
  ZipContainer container(file);
  ChapterDocument::Style style;
  style.maxImageWidth = 560;
  const auto document = ChapterDocument::make(*withFigure, style, [&](const std::string& path) {
    const auto bytes = container.read(path);
    return JQImage::decode({bytes.begin(), bytes.end()});
  });
  document->setTextWidth(600);
  QImage page(640, static_cast<int>(std::min(2400.0, document->size().height() + 40)), QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.translate(20, 20);
  document->drawContents(&painter);
  painter.end();
  std::filesystem::create_directories("screens");
  page.save("screens/chapter-document.png");
  int inked = 0;
  int coloured = 0;
  for (int y = 0; y < page.height(); y += 3)
    for (int x = 0; x < page.width(); x += 3) {
      const QColor colour = page.pixelColor(x, y);
      inked += colour != Qt::white;
      coloured += std::abs(colour.red() - colour.blue()) > 40;
    }
  EXPECT_GT(inked, 500) << "text was drawn";
  EXPECT_GT(coloured, 50) << "the figure was drawn";
}

} // namespace
