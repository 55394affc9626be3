#include "platform/lexivane/content/PdfText.h"

#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/Navigation.h"
#include "platform/lexivane/content/detail/PdfFile.h"
#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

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
  // Without labels of its own, a page's label is its number: such a file has none.
  std::vector<BookNavigation::Page> pages;
  bool labelled = false;
  for (int page = 0; page < document.pageCount(); ++page) {
    auto label = document.pageLabel(page);
    labelled = labelled || label != QString::number(page + 1);
    pages.push_back({label.toStdString(), FixedLayoutBook::pdfPageLocation(bookId, page)});
  }
  if (labelled)
    navigation.pages = std::move(pages);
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

} // namespace PdfText
