#include "platform/lexivane/content/PdfText.h"

#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/PrintPages.h"
#include "platform/lexivane/content/detail/PagePng.h"
#include "platform/lexivane/content/detail/PdfFile.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include <QImage>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfSelection>


namespace {

void readOutline(const QPdfBookmarkModel& outline, const QModelIndex& parent, std::int32_t parentId,
                 std::int32_t depth, const std::string& bookId, std::int32_t pageCount, BookNavigation& navigation)
{
  for (int row = 0; row < outline.rowCount(parent); ++row) {
    const auto index = outline.index(row, 0, parent);
    BookNavigation::Entry entry;
    entry.title = outline.data(index, static_cast<int>(QPdfBookmarkModel::Role::Title)).toString().trimmed().toStdString();
    const auto page = outline.data(index, static_cast<int>(QPdfBookmarkModel::Role::Page)).toInt();
    if (page >= 0 && page < pageCount)
      entry.location = FixedLayoutBook::pdfPageLocation(bookId, page);
    entry.depth = depth;
    entry.parent = parentId;
    navigation.entries.push_back(std::move(entry));
    const auto id = static_cast<std::int32_t>(navigation.entries.size());
    if (parentId == 0)
      navigation.topLevel.push_back(id);
    else
      navigation.entries[static_cast<std::size_t>(parentId - 1)].children.push_back(id);
    readOutline(outline, index, id, depth + 1, bookId, pageCount, navigation);
  }
}

BookNavigation navigationOf(QPdfDocument& document, const std::string& bookId)
{
  BookNavigation navigation;
  QPdfBookmarkModel outline;
  outline.setDocument(&document);
  readOutline(outline, {}, 0, 1, bookId, document.pageCount(), navigation);
  navigation.hasTableOfContents = !navigation.entries.empty();
  // Every page is a printed page: its label is the file's own, else its number.
  for (int page = 0; page < document.pageCount(); ++page) {
    auto label = document.pageLabel(page);
    if (label.isEmpty())
      label = QString::number(page + 1);
    navigation.pages.push_back({label.toStdString(), FixedLayoutBook::pdfPageLocation(bookId, page)});
  }
  return navigation;
}

} // namespace

namespace PdfText {

BookNavigation navigation(const std::string& file, const std::string& bookId)
{
  const auto document = PdfFile::open(file);
  return navigationOf(*document, bookId);
}

std::shared_ptr<const BookText> read(const std::string& file, const std::string& bookId)
{
  const auto document = PdfFile::open(file);
  auto book = std::make_shared<BookText>();
  book->bookId = bookId;
  book->file = file;
  for (int page = 0; page < document->pageCount(); ++page) {
    ChapterText chapter;
    chapter.spineIndex = page;
    chapter.idref = FixedLayoutBook::pdfPageLocation(bookId, page).idref();
    auto text = document->getAllText(page).text();
    text.replace(u'\r', u' ');
    chapter.text = text.toStdU16String();
    // Each line of the page a block, as the chapters of a book have them.
    std::int64_t start = 0;
    for (;;) {
      const auto end = chapter.text.find(ChapterText::blockSeparator, static_cast<std::size_t>(start));
      const auto stop = end == std::u16string::npos ? chapter.length() : static_cast<std::int64_t>(end);
      auto& block = chapter.blocks.emplace_back();
      block.start = start;
      block.length = stop - start;
      if (end == std::u16string::npos)
        break;
      start = stop + 1;
    }
    book->chapters.push_back(std::make_shared<const ChapterText>(std::move(chapter)));
  }
  book->navigation = std::make_shared<const BookNavigation>(navigationOf(*document, bookId));
  return book;
}

std::vector<std::uint8_t> printPage(const std::string& file, std::int32_t index)
{
  const auto document = PdfFile::open(file);
  if (index < 0 || index >= document->pageCount())
    throw FixedLayoutBook::Unreadable("the PDF has no page " + std::to_string(index + 1));
  QImage paper(PrintPages::pageWidth, PrintPages::pageHeight, QImage::Format_RGB32);
  paper.fill(Qt::white);
  const auto points = document->pagePointSize(index);
  if (points.width() > 0 && points.height() > 0) {
    // As large as the paper allows, the page's own proportions kept, centred.
    const auto drawn = points.scaled(paper.size(), Qt::KeepAspectRatio).toSize();
    const auto image = document->render(index, drawn);
    QPainter painter(&paper);
    painter.drawImage((paper.width() - drawn.width()) / 2, (paper.height() - drawn.height()) / 2, image);
  }
  return PagePng::encode(paper);
}

} // namespace PdfText
