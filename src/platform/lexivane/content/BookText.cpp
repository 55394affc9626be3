#include "platform/lexivane/content/BookText.h"

#include "platform/foundation/PercentEncoding.h"
#include "platform/lexivane/content/PackageInfo.h"
#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/content/ZipContainer.h"
#include "platform/lexivane/content/ChapterBuilder.h"
#include "platform/lexivane/content/Navigation.h"

#include <algorithm>

const ChapterText* BookText::chapter(std::int32_t spineIndex) const
{
  if (spineIndex < 0 || spineIndex >= spineCount())
    return nullptr;
  return chapters[static_cast<std::size_t>(spineIndex)].get();
}

std::int32_t BookText::spineIndexOf(const std::string& path) const
{
  for (std::size_t i = 0; i < chapters.size(); ++i)
    if (chapters[i]->path == path)
      return static_cast<std::int32_t>(i);
  return -1;
}

std::optional<JQBookLocation> BookText::location(std::int32_t spineIndex, std::int64_t offset) const
{
  const auto* item = chapter(spineIndex);
  if (!item)
    return std::nullopt;
  return JQBookLocation(bookId, spineIndex, item->idref, std::clamp<std::int64_t>(offset, 0, item->length()));
}

std::optional<JQBookLocation> BookText::parse(const std::string& text) const
{
  const auto read = JQBookLocation::fromCFI(bookId, text);
  if (!read)
    return std::nullopt;
  const auto* item = chapter(read->spineIndex());
  if (!item || item->idref != read->idref())
    return std::nullopt;
  return location(read->spineIndex(), read->offset());
}

std::optional<JQBookLocation> BookText::target(const std::string& path, const std::string& fragment) const
{
  const auto index = spineIndexOf(path);
  if (index < 0)
    return std::nullopt;
  const auto* offset = fragment.empty() ? nullptr : chapter(index)->anchor(fragment);
  return location(index, offset ? *offset : 0);
}

std::optional<JQBookLocation> BookText::resolve(const std::string& base, const std::string& href) const
{
  const auto hash = href.find('#');
  std::string fragment;
  if (hash != std::string::npos)
    fragment = PercentEncoding::removingPercentEncoding(href.substr(hash + 1)).value_or(href.substr(hash + 1));
  if (hash == 0)
    return target(base, fragment);
  const auto path = PackageReader::resolve(base, href);
  if (!path)
    return std::nullopt;
  return target(*path, fragment);
}

bool BookText::contains(const JQBookLocation& location) const
{
  const auto* item = chapter(location.spineIndex());
  return item && location.bookId() == bookId && location.offset() >= 0 && location.offset() <= item->length();
}

namespace BookTextReader {

std::shared_ptr<const BookText> read(const std::string& file, const std::string& bookId,
                                     std::shared_ptr<const PackageInfo> package)
{
  ZipContainer container(file);
  if (!package)
    package = std::make_shared<const PackageInfo>(PackageReader::read(container));
  auto book = std::make_shared<BookText>();
  book->bookId = bookId;
  book->file = file;
  for (std::size_t i = 0; i < package->spine.size(); ++i) {
    const auto& item = package->spine[i];
    const auto index = static_cast<std::int32_t>(i);
    std::string bytes;
    std::string error;
    try {
      bytes = container.read(item.path);
    } catch (const ZipContainer::Damaged& damaged) {
      error = damaged.what();
    }
    auto chapter = ChapterBuilder::build(bytes, index, item.idref, item.path);
    chapter.error = error;
    book->chapters.push_back(std::make_shared<const ChapterText>(std::move(chapter)));
  }
  // A navigation file that cannot be read leaves the book without what it would give.
  const auto files = PackageReader::navigationFiles(container);
  const auto bytesOf = [&](const std::string& path) {
    try {
      return path.empty() ? std::string() : container.read(path);
    } catch (const ZipContainer::Damaged&) {
      return std::string();
    }
  };
  book->navigation = std::make_shared<const BookNavigation>(
      NavigationReader::read(files.document, bytesOf(files.document), files.ncx, bytesOf(files.ncx), *book));
  return book;
}

} // namespace BookTextReader
