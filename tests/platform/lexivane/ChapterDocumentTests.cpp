// The rich-text document of a chapter holds the chapter's text position for position,
// so locations mean the same place in layout, search and anchoring.
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/demo/DemoService.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <filesystem>
#include <map>
#include <set>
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

// A small picture of one colour, as the book would serve it.
std::shared_ptr<JQImage> plainPicture(QColor colour, QSize size)
{
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return JQImage::decode({png.begin(), png.end()});
}

QImage drawn(QTextDocument& document)
{
  document.setTextWidth(400);
  QImage page(400, static_cast<int>(document.size().height()) + 1, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  document.drawContents(&painter);
  painter.end();
  return page;
}

// A part of a chapter holds what the whole chapter's document holds when everything
// outside the part is cut away, and asks only for its own pictures. (Cut with a cursor,
// the whole document keeps its last block, emptied, after a part that ends where a block
// begins; that block holds none of the part's text and is dropped before comparing. The
// cut also gives the first block the chapter's first block's character format, which a
// list's marker is drawn in: it is given back its own.)
TEST(ChapterDocument, APartHoldsWhatTheWholeChapterCutToItHolds)
{
  const auto chapter = ChapterBuilder::build(
      "<html><body><h1>Tides</h1>"
      "<p id='a'>The tide came in over the flat rocks <img src='red.png'/> and went out again, leaving pools "
      "that held the sky until the evening came down over the bay.</p>"
      "<ul><li>limpets</li><li>mussels <b>in their beds</b></li></ul>"
      "<p id='b'>The harbour wall <i>kept</i> the boats.</p>"
      "<figure><img src='blue.png'/><figcaption>The harbour at low water</figcaption></figure>"
      "<p id='c'>Gulls stood on the posts <img src='green.png'/> and watched the water.</p>"
      "<ol><li>first</li><li>second</li></ol></body></html>",
      0, "c", "c.xhtml");
  const std::map<std::string, std::shared_ptr<JQImage>> pictures = {
      {"red.png", plainPicture(QColor(0xC0, 0, 0), {60, 40})},
      {"blue.png", plainPicture(QColor(0, 0, 0xC0), {300, 90})},
      {"green.png", plainPicture(QColor(0, 0xA0, 0), {50, 50})},
  };
  const auto a = *chapter.anchor("a");
  const auto b = *chapter.anchor("b");
  const auto c = *chapter.anchor("c");
  const auto end = chapter.length();
  const auto pictureAt = [&](const std::string& path) {
    return std::ranges::find(chapter.images, path, &ChapterText::Image::path)->offset;
  };
  const struct {
    const char* what;
    std::int64_t from, to;
  } parts[] = {
      {"from the start to where a paragraph begins", 0, b},
      {"from inside a paragraph to where one begins", a + 20, b},
      {"from where a paragraph begins to inside one", b, c + 10},
      {"from inside a paragraph to the chapter's end", c + 10, end},
      {"inside one paragraph, its picture inside", a + 5, a + 60},
      {"from inside a list to inside the last list", b - 8, end - 3},
      {"the whole chapter", 0, end},
  };
  for (const auto& part : parts) {
    SCOPED_TRACE(part.what);
    std::set<std::string> asked;
    const auto images = [&](const std::string& path) {
      asked.insert(path);
      return pictures.at(path);
    };
    auto made = ChapterDocument::makePart(chapter, {}, images, part.from, part.to);
    std::set<std::string> wanted;
    for (const auto& [path, picture] : pictures)
      if (pictureAt(path) >= part.from && pictureAt(path) < part.to)
        wanted.insert(path);
    EXPECT_EQ(asked, wanted) << "only the part's pictures are loaded";

    auto whole = ChapterDocument::make(chapter, {}, images);
    const auto firstFormat = whole->findBlock(static_cast<int>(part.from)).charFormat();
    QTextCursor cursor(whole.get());
    if (part.to < whole->characterCount() - 1) {
      cursor.setPosition(static_cast<int>(part.to));
      cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    if (part.from > 0) {
      cursor.setPosition(0);
      cursor.setPosition(static_cast<int>(part.from), QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    const bool endsAtABlock =
        part.to < end && std::ranges::any_of(chapter.blocks, [&](const auto& block) { return block.start == part.to; });
    if (endsAtABlock) {
      ASSERT_EQ(whole->lastBlock().length(), 1) << "the emptied last block";
      cursor.movePosition(QTextCursor::End);
      cursor.deletePreviousChar();
    }
    QTextCursor(whole->begin()).setBlockCharFormat(firstFormat);
    EXPECT_EQ(made->toRawText(), whole->toRawText());
    EXPECT_EQ(made->blockCount(), whole->blockCount());
    const auto ours = drawn(*made);
    const auto cut = drawn(*whole);
    ASSERT_EQ(ours.size(), cut.size());
    EXPECT_TRUE(ours == cut) << "drawn alike";
  }
}

// A part that begins or ends inside a table keeps the rows it holds, cut to it.
TEST(ChapterDocument, APartKeepsTheTableRowsItHolds)
{
  const auto chapter = ChapterBuilder::build("<html><body><p>Before the table.</p><table>"
                                             "<tr><td>one</td><td>uno</td></tr><tr><td>two</td><td>dos</td></tr>"
                                             "<tr><td>three</td><td>tres</td></tr></table><p>After it.</p></body></html>",
                                             0, "c", "c.xhtml");
  const auto at = [&](std::u16string_view text) { return static_cast<std::int64_t>(chapter.text.find(text)); };
  const auto upToTwo = ChapterDocument::makePart(chapter, {}, nullptr, 0, at(u"two"));
  const auto fromTwo = ChapterDocument::makePart(chapter, {}, nullptr, at(u"two"), chapter.length());
  const auto text = [](const QTextDocument& document) { return document.toPlainText().toStdString(); };
  EXPECT_NE(text(*upToTwo).find("uno"), std::string::npos) << text(*upToTwo);
  EXPECT_EQ(text(*upToTwo).find("dos"), std::string::npos) << text(*upToTwo);
  EXPECT_EQ(text(*fromTwo).find("uno"), std::string::npos) << text(*fromTwo);
  for (const char* kept : {"dos", "tres", "After"})
    EXPECT_NE(text(*fromTwo).find(kept), std::string::npos) << kept << " in " << text(*fromTwo);
  int tables = 0;
  for (auto* frame : fromTwo->rootFrame()->childFrames())
    tables += qobject_cast<QTextTable*>(frame) != nullptr;
  EXPECT_EQ(tables, 1);
}

} // namespace

namespace {

// A paragraph of millions of characters made Qt lay one block out for a minute: a
// paragraph longer than a block may be is cut into blocks where spaces or line breaks
// are, each break in its character's place, positions unchanged.
TEST(ChapterDocument, AParagraphTooLongForOneBlockIsCutAtItsSpacesAndKeepsItsPositions)
{
  std::string words;
  for (int i = 0; words.size() < 5 * ChapterDocument::longestBlock; ++i)
    words += (i % 50 == 0 ? "<i>slant</i> " : "word ");
  std::string lines;
  for (int i = 0; lines.size() < 3 * ChapterDocument::longestBlock; ++i)
    lines += "code line\n";
  const auto chapter = ChapterBuilder::build("<html><body><h1>Head</h1><p>" + words + "</p><pre>" + lines +
                                                 "</pre><p>after</p></body></html>",
                                             0, "c", "c.xhtml");
  const auto document = ChapterDocument::make(chapter, {}, nullptr);
  const auto text = documentText(*document);
  ASSERT_EQ(text.size(), chapter.text.size());
  int cuts = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == chapter.text[i])
      continue;
    ++cuts;
    EXPECT_EQ(text[i], u'\n') << "at " << i;
    EXPECT_TRUE(chapter.text[i] == u' ' || chapter.text[i] == u'\u2028') << "a cut at " << i << " stands for a letter";
  }
  EXPECT_GE(cuts, 6);
  for (auto block = document->begin(); block.isValid(); block = block.next())
    EXPECT_LE(block.length(), ChapterDocument::longestBlock) << "a block at " << block.position();
  for (const auto& block : chapter.blocks)
    EXPECT_EQ(document->findBlock(static_cast<int>(block.start)).position(), block.start);
  // The pieces of a paragraph leave no space between them; the last keeps the space below.
  const auto first = document->findBlock(static_cast<int>(chapter.blocks[1].start));
  EXPECT_EQ(first.blockFormat().bottomMargin(), 0);
  EXPECT_GT(document->findBlock(static_cast<int>(chapter.blocks[1].start + chapter.blocks[1].length - 1))
                .blockFormat()
                .bottomMargin(),
            0);
}

// A long chapter's document made a stretch at a time is the document made whole.
TEST(ChapterDocument, MadeAStretchAtATimeItIsTheSameDocument)
{
  std::string body;
  for (int i = 0; i < 400; ++i)
    body += "<p>Paragraph " + std::to_string(i) + " with <b>bold</b> words</p>" +
            (i % 50 == 0 ? "<table><tr><td>a</td><td>b</td></tr></table><ul><li>one</li><li>two</li></ul>" : "");
  const auto chapter = std::make_shared<const ChapterText>(
      ChapterBuilder::build("<html><body>" + body + "</body></html>", 0, "c", "c.xhtml"));
  const auto whole = ChapterDocument::make(*chapter, {}, nullptr);
  ChapterDocument::Builder builder(chapter, {}, nullptr);
  std::int64_t before = 0;
  while (!builder.addThrough(builder.addedTo() + 700)) {
    EXPECT_GT(builder.addedTo(), before);
    before = builder.addedTo();
    EXPECT_EQ(documentText(builder.document()), framed(chapter->text.substr(0, documentText(builder.document()).size())));
  }
  EXPECT_EQ(builder.addedTo(), chapter->length());
  EXPECT_EQ(documentText(builder.document()), documentText(*whole));
  EXPECT_EQ(builder.document().blockCount(), whole->blockCount());
}

// The reader's font and size hold for the whole document, made whole or a stretch at a
// time: with the family lost, every line broke elsewhere and positions moved.
TEST(ChapterDocument, TakesTheStylesFontMadeWholeOrAStretchAtATime)
{
  const auto chapter = std::make_shared<const ChapterText>(
      ChapterBuilder::build("<html><body><p>Some words</p></body></html>", 0, "c", "c.xhtml"));
  const std::tuple<std::string, QString, QFont::StyleHint> cases[] = {
      {"monospace", "monospace", QFont::Monospace},
      {"Georgia, serif", "Georgia", QFont::Serif},
      {"Helvetica,sans-serif", "Helvetica", QFont::SansSerif},
  };
  for (const auto& [family, first, hint] : cases) {
    ChapterDocument::Style style;
    style.fontFamily = family;
    style.fontPixelSize = 23;
    const auto whole = ChapterDocument::make(*chapter, style, nullptr);
    ChapterDocument::Builder builder(chapter, style, nullptr);
    for (const QTextDocument* document : {whole.get(), &builder.document()}) {
      const auto font = document->defaultFont();
      ASSERT_FALSE(font.families().isEmpty()) << family;
      EXPECT_EQ(font.families().front(), first) << family;
      EXPECT_EQ(font.styleHint(), hint) << family;
      EXPECT_EQ(font.pixelSize(), 23) << family;
    }
  }
}

} // namespace

namespace {

// The document with every item of each depth's list in one list of Qt's, as it was made
// before long lists were split: the marker and place each item had then.
std::unique_ptr<QTextDocument> inOneListADepth(const ChapterText& chapter)
{
  auto document = ChapterDocument::make(chapter, {}, nullptr);
  std::map<std::pair<int, int>, QTextList*> lists; // by indent and style
  for (auto block = document->begin(); block.isValid(); block = block.next()) {
    const auto* list = block.textList();
    if (!list)
      continue;
    const auto key = std::pair(list->format().indent(), static_cast<int>(list->format().style()));
    if (const auto found = lists.find(key); found != lists.end()) {
      found->second->add(block);
    } else {
      QTextCursor cursor(block);
      QTextListFormat format;
      format.setStyle(list->format().style());
      format.setIndent(list->format().indent());
      lists[key] = cursor.createList(format);
    }
  }
  return document;
}

// The document drawn from a block down, with the room left of the column that markers
// of long numbers reach into.
QImage band(QTextDocument& document, const QTextBlock& from, int height)
{
  constexpr int left = 60;
  document.setTextWidth(400);
  const auto top = document.documentLayout()->blockBoundingRect(from).top();
  QImage image(left + 400, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(left, -top);
  document.drawContents(&painter, QRectF(-left, top, left + 400, height));
  painter.end();
  return image;
}

} // namespace

// A list of hundreds of items is made of lists of Qt's that hold few (Qt marks all of a
// list's items changed at each one added, which made a long list take quadratic time),
// and it reads and draws as one list: numbered items keep their numbers, bulleted ones
// their bullets and places.
TEST(ChapterDocument, ALongListNumbersAndDrawsAsOneList)
{
  constexpr int items = 1234;
  std::string markup = "<html><body><ol>";
  for (int i = 1; i <= items; ++i)
    markup += "<li>Item " + std::to_string(i) + (i % 7 == 0 ? "<ul><li>a</li><li>b</li></ul>" : "") + "</li>";
  markup += "</ol><ul>";
  for (int i = 1; i <= 300; ++i)
    markup += "<li>Bullet " + std::to_string(i) + "</li>";
  markup += "</ul></body></html>";
  const auto chapter = ChapterBuilder::build(markup, 0, "c", "c.xhtml");
  const auto document = ChapterDocument::make(chapter, {}, nullptr);
  int numbered = 0;
  int bulleted = 0;
  std::map<int, QTextBlock> numberedBlock;
  QTextBlock firstBullet;
  for (auto block = document->begin(); block.isValid(); block = block.next()) {
    const auto* list = block.textList();
    if (!list)
      continue;
    EXPECT_LE(list->count(), 99) << block.text().toStdString();
    if (list->format().style() == QTextListFormat::ListDecimal) {
      ++numbered;
      ASSERT_EQ(list->itemText(block), QString::number(numbered) + ".") << block.text().toStdString();
      EXPECT_EQ(block.text(), "Item " + QString::number(numbered));
      EXPECT_EQ(list->format().indent(), 1);
      numberedBlock[numbered] = block;
    } else if (block.text().startsWith(u"Bullet")) {
      ++bulleted;
      EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
      EXPECT_EQ(list->format().indent(), 1);
      if (!firstBullet.isValid())
        firstBullet = block;
    } else {
      EXPECT_EQ(list->format().style(), QTextListFormat::ListCircle) << block.text().toStdString();
      EXPECT_EQ(list->format().indent(), 2);
    }
  }
  EXPECT_EQ(numbered, items);
  EXPECT_EQ(bulleted, 300);

  const auto plain = inOneListADepth(chapter);
  ASSERT_EQ(plain->findBlock(numberedBlock[items].position()).textList()->count(), items);
  std::filesystem::create_directories("screens");
  for (const int from : {90, 995, 1195}) {
    const auto block = numberedBlock[from];
    const auto drawn = band(*document, block, 600);
    drawn.save(QString("screens/long-list-from-%1.png").arg(from));
    EXPECT_EQ(drawn, band(*plain, plain->findBlock(block.position()), 600)) << "items from " << from;
  }
  const auto bullets = plain->findBlock(firstBullet.position());
  EXPECT_EQ(band(*document, firstBullet, 2400), band(*plain, bullets, 2400));
}

// Lists nested deeper than a block can tell (some never-closed markup nests them by the
// thousand) are told apart by their element: each numbers its items from one, as the
// markup does, where they fell into one list counting through all of them.
TEST(ChapterDocument, ListsNestedPastTheDeepestCountTheirOwnItems)
{
  std::string markup = "<html><body>";
  for (int i = 0; i < 300; ++i)
    markup += "<ol><li>item";
  const auto chapter = ChapterBuilder::build(markup, 0, "c", "c.xhtml");
  const auto document = ChapterDocument::make(chapter, {}, nullptr);
  std::vector<QString> markers;
  for (auto block = document->begin(); block.isValid(); block = block.next()) {
    ASSERT_TRUE(block.textList());
    markers.push_back(block.textList()->itemText(block));
  }
  EXPECT_EQ(markers, std::vector<QString>(300, "1."));
}
