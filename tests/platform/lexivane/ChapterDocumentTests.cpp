// The rich-text document of a chapter holds the chapter's text position for position,
// so locations mean the same place in layout, search and anchoring.
#include "platform/lexivane/JQImage.h"
#include "platform/lexivane/ZipContainer.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/detail/ChapterDocument.h"
#include "platform/lexivane/demo/DemoService.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <filesystem>

namespace {

// The document's characters with block separators as the chapter writes them.
std::u16string documentText(const QTextDocument& document)
{
  auto raw = document.toRawText();
  raw.replace(QChar::ParagraphSeparator, QChar(u'\n'));
  return raw.toStdU16String();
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
  EXPECT_EQ(documentText(*document), chapter.text);
  const auto link = document->findBlock(static_cast<int>(chapter.text.find(u'z'))).begin();
  bool sawLink = false;
  for (auto fragment = link; !fragment.atEnd(); ++fragment)
    sawLink = sawLink || fragment.fragment().charFormat().anchorHref() == "#z";
  EXPECT_TRUE(sawLink);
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
