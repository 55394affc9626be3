// Print pages: which entries of the page list a request prints, and what a page looks
// like (its text from its entry to the next, drawn to fit the page).
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/JQImage.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/PrintPages.h"
#include "platform/lexivane/content/detail/PagePng.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace {

using Entry = PrintPages::Entry;

JQBookLocation at(std::int32_t spine, std::int64_t offset)
{
  return JQBookLocation("b", spine, "c" + std::to_string(spine), offset);
}

std::vector<Entry> numbered(int count)
{
  std::vector<Entry> entries;
  for (int i = 1; i <= count; ++i)
    entries.push_back({std::to_string(i), at(0, i * 10)});
  return entries;
}

TEST(PrintPages, TheRangeRunsFromTheFirstEntryOfOneLabelToTheFirstOfTheOther)
{
  auto entries = numbered(120);
  entries.push_back({"iv", at(1, 0)});
  entries.push_back({"7", at(1, 5)}); // a second "7": the first one counts
  struct Case {
    std::string from, to;
    std::optional<std::pair<std::size_t, std::size_t>> range; // none: refused
  } cases[] = {
      {"1", "1", std::pair<std::size_t, std::size_t>{0, 0}},
      {"3", "7", std::pair<std::size_t, std::size_t>{2, 6}},
      {"1", "100", std::pair<std::size_t, std::size_t>{0, 99}},
      {"1", "101", std::nullopt}, // 101 pages
      {"110", "iv", std::pair<std::size_t, std::size_t>{109, 120}},
      {"7", "3", std::nullopt},
      {"3", "xx", std::nullopt},
      {"", "3", std::nullopt},
  };
  for (const auto& test : cases) {
    if (test.range) {
      EXPECT_EQ(PrintPages::range(entries, test.from, test.to), *test.range) << test.from << "-" << test.to;
      continue;
    }
    try {
      PrintPages::range(entries, test.from, test.to);
      ADD_FAILURE() << test.from << "-" << test.to << " was accepted";
    } catch (const LexivaneError& error) {
      EXPECT_EQ(error.kind(), LexivaneError::Kind::invalidArgument);
    }
  }
  EXPECT_THROW(PrintPages::range({}, "1", "1"), LexivaneError) << "a book without a page list";
}

TEST(PrintPages, APageEndsWhereTheNextLocatedEntryAfterItBegins)
{
  const std::vector<Entry> entries = {
      {"1", at(1, 0)}, {"2", std::nullopt}, {"3", at(1, 0)}, {"4", at(2, 40)}, {"5", at(1, 90)},
  };
  EXPECT_EQ(PrintPages::endOf(entries, 0), at(2, 40)) << "entries without a place or at the same place are passed";
  EXPECT_EQ(PrintPages::endOf(entries, 1), std::nullopt) << "an entry without a place has no text";
  EXPECT_EQ(PrintPages::endOf(entries, 3), std::nullopt) << "a later entry that lies before it is no end";
  EXPECT_EQ(PrintPages::endOf(entries, 4), std::nullopt) << "the last entry runs to its chapter's end";
}

std::shared_ptr<BookText> bookOf(const std::vector<std::string>& bodies)
{
  auto book = std::make_shared<BookText>();
  book->bookId = "b";
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const auto spine = static_cast<std::int32_t>(i);
    const auto xhtml = R"(<html xmlns="http://www.w3.org/1999/xhtml"><body>)" + bodies[i] + "</body></html>";
    book->chapters.push_back(std::make_shared<ChapterText>(
        ChapterBuilder::build(xhtml, spine, "c" + std::to_string(spine), "OEBPS/c" + std::to_string(spine) + ".xhtml")));
  }
  return book;
}

QImage pageOf(const std::vector<std::uint8_t>& png)
{
  QImage image;
  image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG");
  return image;
}

// Rows that hold any pixel darker than light grey.
std::vector<int> inkedRows(const QImage& page)
{
  std::vector<int> rows;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 160) {
        rows.push_back(y);
        break;
      }
  return rows;
}

std::string paragraphs(int count, const std::string& prefix)
{
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "<p id=\"" + prefix + std::to_string(i) + "\">The tide came in over the flat rocks and went out again, "
            "leaving pools that held the sky until the evening.</p>";
  return text;
}

TEST(PrintPages, APageHoldsItsTextUpToTheNextEntry)
{
  const auto book = bookOf({"<h1>Tides</h1>" + paragraphs(12, "a"), paragraphs(3, "b")});
  const auto* chapter = book->chapter(0);
  const auto middle = *chapter->anchor("a6");
  const auto upToMiddle = pageOf(PrintPages::render(*book, at(0, 0), at(0, middle), nullptr));
  ASSERT_EQ(upToMiddle.size(), QSize(PrintPages::pageWidth, PrintPages::pageHeight));
  const auto whole = pageOf(PrintPages::render(*book, at(0, 0), std::nullopt, nullptr));
  const auto intoNext = pageOf(PrintPages::render(*book, at(0, 0), at(1, *book->chapter(1)->anchor("b2")), nullptr));
  const auto half = inkedRows(upToMiddle);
  ASSERT_FALSE(half.empty());
  EXPECT_GT(inkedRows(whole).back(), half.back() + 200) << "the rest of the chapter lies below";
  EXPECT_GT(inkedRows(intoNext).back(), inkedRows(whole).back()) << "and the next chapter's start below that";
  // The margins stay blank: 2.5 em of the viewer's font at 150 dpi.
  EXPECT_GE(half.front(), 60);
  for (int y = 0; y < upToMiddle.height(); y += 7)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(upToMiddle.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
  EXPECT_EQ(inkedRows(pageOf(PrintPages::render(*book, std::nullopt, std::nullopt, nullptr))).size(), 0u)
      << "an entry without a place prints a blank page";
}

TEST(PrintPages, ATextLongerThanAPageIsDrawnSmallerToFit)
{
  const auto book = bookOf({paragraphs(60, "a")});
  const auto page = pageOf(PrintPages::render(*book, at(0, 0), std::nullopt, nullptr));
  const auto rows = inkedRows(page);
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.back(), PrintPages::pageHeight - 60) << "the bottom margin stays blank";
  EXPECT_GT(rows.back(), PrintPages::pageHeight - 200) << "the text fills the page down to it";
}

TEST(PrintPages, PicturesAreDrawnOnThePage)
{
  const auto book = bookOf({R"(<p>A chart:</p><figure><svg width="200" height="100"><rect width="200" height="100" )"
                            R"(fill="#C00000"/></svg><figcaption>Heights</figcaption></figure>)"});
  const auto markup = book->chapter(0)->inlineSvgs.at(0);
  const auto picture = JQImage::decode({markup.begin(), markup.end()});
  std::vector<std::string> asked;
  const auto page = pageOf(PrintPages::render(*book, at(0, 0), std::nullopt, [&](const std::string& path) {
    asked.push_back(path);
    return picture;
  }));
  EXPECT_EQ(asked, std::vector<std::string>{"inline-svg/0/1.svg"});
  int red = 0;
  for (int y = 0; y < page.height(); y += 4)
    for (int x = 0; x < page.width(); x += 4)
      red += QColor(page.pixel(x, y)).red() > 150 && QColor(page.pixel(x, y)).green() < 60;
  // 200 x 100 CSS pixels at 150 dpi, sampled every fourth pixel both ways.
  EXPECT_NEAR(red, 312 * 156 / 16, 150);
}

// Pixels of a colour (within a small tolerance) on a page, every other pixel both ways.
int pixelsOf(const QImage& page, QColor colour)
{
  int count = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2) {
      const QColor pixel(page.pixel(x, y));
      count += std::abs(pixel.red() - colour.red()) < 24 && std::abs(pixel.green() - colour.green()) < 24 &&
               std::abs(pixel.blue() - colour.blue()) < 24;
    }
  return count;
}

std::shared_ptr<JQImage> plainPicture(QColor colour)
{
  QImage image(120, 80, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return JQImage::decode({png.begin(), png.end()});
}

// Each page of a chapter with a picture on every page draws its own picture and no
// other, and loads no other.
TEST(PrintPages, APageLoadsAndDrawsOnlyItsOwnPictures)
{
  const QColor colours[] = {QColor(0xC0, 0, 0), QColor(0, 0xA0, 0), QColor(0, 0, 0xC0)};
  const std::map<std::string, std::shared_ptr<JQImage>> pictures = {
      {"OEBPS/red.png", plainPicture(colours[0])},
      {"OEBPS/green.png", plainPicture(colours[1])},
      {"OEBPS/blue.png", plainPicture(colours[2])},
  };
  const auto book = bookOf({"<h1>Tides</h1><p id='p0'>Low water: <img src='red.png'/> the rocks.</p>" +
                            paragraphs(2, "a") + "<p id='p1'>Half tide: <img src='green.png'/> the pools.</p>" +
                            paragraphs(2, "b") + "<figure id='p2'><img src='blue.png'/><figcaption>High water" +
                            "</figcaption></figure>" + paragraphs(2, "c")});
  const auto* chapter = book->chapter(0);
  std::vector<Entry> entries;
  for (const char* id : {"p0", "p1", "p2"})
    entries.push_back({id, at(0, *chapter->anchor(id))});
  for (std::size_t page = 0; page < entries.size(); ++page) {
    SCOPED_TRACE(page);
    std::vector<std::string> asked;
    const auto printed = pageOf(PrintPages::render(*book, entries[page].location, PrintPages::endOf(entries, page),
                                                   [&](const std::string& path) {
                                                     asked.push_back(path);
                                                     return pictures.at(path);
                                                   }));
    EXPECT_EQ(asked.size(), 1u);
    for (std::size_t other = 0; other < entries.size(); ++other)
      if (other == page)
        EXPECT_GT(pixelsOf(printed, colours[other]), 1000) << "its own picture";
      else
        EXPECT_EQ(pixelsOf(printed, colours[other]), 0) << "picture " << other;
  }
}

// A page that ends where the next begins ends with its own text, even in a chapter that
// ends with a list: nothing of the rest of the chapter is drawn below it.
TEST(PrintPages, APageEndingWhereTheNextBeginsDrawsNothingBelowItsText)
{
  for (const std::string ending : {"<ul><li>limpets</li><li>mussels</li></ul>", "<ol><li>ebb</li><li>flood</li></ol>",
                                   "<p>The end.</p>"}) {
    SCOPED_TRACE(ending);
    const auto book = bookOf({paragraphs(3, "a") + ending});
    const auto* chapter = book->chapter(0);
    const auto next = *chapter->anchor("a1");
    const auto toTheNext = inkedRows(pageOf(PrintPages::render(*book, at(0, 0), at(0, next), nullptr)));
    // The same text up to the end of the first paragraph's own text.
    const auto toItsEnd = inkedRows(pageOf(PrintPages::render(*book, at(0, 0), at(0, next - 1), nullptr)));
    ASSERT_FALSE(toTheNext.empty());
    EXPECT_EQ(toTheNext, toItsEnd);
  }
}

// A table the page list breaks keeps its rows on both pages.
TEST(PrintPages, ATableAcrossTwoPagesKeepsItsRowsOnBoth)
{
  std::string rows;
  for (int i = 1; i <= 6; ++i)
    rows += "<tr><td id='r" + std::to_string(i) + "'>Row " + std::to_string(i) + "</td><td>Tide table</td></tr>";
  const auto book = bookOf({"<p>Heights of the tide.</p><table>" + rows + "</table><p id='after'>Read them daily.</p>"});
  const auto* chapter = book->chapter(0);
  const auto r4 = *chapter->anchor("r4");
  const auto inked = [&](std::int64_t from, std::optional<std::int64_t> to) {
    return inkedRows(pageOf(PrintPages::render(*book, at(0, from), to ? std::optional(at(0, *to)) : std::nullopt,
                                               nullptr)))
        .size();
  };
  // Three rows of text are well over 60 pixel rows.
  EXPECT_GT(inked(0, r4), inked(0, *chapter->anchor("r1")) + 60) << "the first rows below the first paragraph";
  EXPECT_GT(inked(r4, std::nullopt), inked(*chapter->anchor("after"), std::nullopt) + 60)
      << "the last rows above the last paragraph";
}

// Every channel of every pixel differs from its neighbours', so that a swapped channel,
// a shifted row or a lost column shows.
QImage patterned(int width, int height, QImage::Format format)
{
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (x * 13 + y * 29 + 5) & 255, (255 - x * 3 + y * 17) & 255));
  return image.convertToFormat(format);
}

// A page file holds the page's pixels exactly, read by a standard PNG reader, whatever
// the image's size and format; and it is not much larger than Qt's own writer makes it.
TEST(PrintPages, APageFileHoldsExactlyThePixelsDrawn)
{
  const auto book = bookOf({"<h1>Tides</h1>" + paragraphs(6, "a") +
                            R"(<figure><svg width="200" height="100"><rect width="200" height="100" fill="#C00000"/>)"
                            R"(</svg></figure>)"});
  const auto markup = book->chapter(0)->inlineSvgs.at(0);
  const auto picture = JQImage::decode({markup.begin(), markup.end()});
  const auto loader = [&](const std::string&) { return picture; };
  const auto drawn =
      pageOf(PrintPages::render(*book, at(0, 0), std::nullopt, loader)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), QSize(PrintPages::pageWidth, PrintPages::pageHeight));
  QImage antialiased(301, 97, QImage::Format_RGB32);
  antialiased.fill(Qt::white);
  {
    QPainter painter(&antialiased);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1A, 0x56, 0xA8));
    painter.drawEllipse(QRectF(3.3, 2.7, 290.5, 90.2));
  }
  struct Case {
    const char* what;
    QImage image;
  } cases[] = {
      {"a printed page", drawn},
      {"a pattern", patterned(256, 64, QImage::Format_RGB32)},
      {"an odd width", patterned(3, 5, QImage::Format_RGB32)},
      {"one pixel", patterned(1, 1, QImage::Format_RGB32)},
      {"a tall column", patterned(1, 2000, QImage::Format_RGB32)},
      {"edges smoothed", antialiased},
      {"24-bit", patterned(77, 31, QImage::Format_RGB888)},
      {"opaque with an alpha channel", patterned(40, 40, QImage::Format_ARGB32_Premultiplied)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const auto png = PagePng::encode(test.image);
    QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
    EXPECT_FALSE(read.hasAlphaChannel());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), test.image.convertToFormat(QImage::Format_RGB32));
  }
  QByteArray byQt;
  QBuffer buffer(&byQt);
  buffer.open(QIODevice::WriteOnly);
  drawn.save(&buffer, "PNG", 80);
  EXPECT_LT(PagePng::encode(drawn).size(), std::size_t(byQt.size()) * 5 / 4);
  EXPECT_THROW(PagePng::encode(QImage()), std::exception);
}

} // namespace
