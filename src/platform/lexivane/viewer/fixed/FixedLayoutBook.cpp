#include "platform/lexivane/viewer/fixed/FixedLayoutBook.h"

#include "platform/lexivane/content/PackageReader.h"
#include "platform/lexivane/viewer/fixed/detail/FixedLayoutPages.h"

#include <utility>

std::shared_ptr<FixedLayoutBook> FixedLayoutBook::open(const std::string& bookId, const std::string& file,
                                                       Format format)
{
  auto pages = format == Format::pdf ? FixedLayoutPages::openPdf(file) : FixedLayoutPages::openPrePaginatedEpub(file);
  return std::make_shared<FixedLayoutBook>(bookId, format, std::move(pages));
}

bool FixedLayoutBook::isPrePaginated(const std::string& file)
{
  try {
    return PackageReader::read(file).prePaginated;
  } catch (const std::exception&) {
    return false;
  }
}

std::int32_t FixedLayoutBook::pdfPageCount(const std::string& file)
{
  try {
    return FixedLayoutPages::openPdf(file)->pageCount();
  } catch (const Unreadable&) {
    return 0;
  }
}

namespace {

std::string pdfPageIdref(std::int32_t index)
{
  return "page" + std::to_string(static_cast<std::int64_t>(index) + 1);
}

} // namespace

JQBookLocation FixedLayoutBook::pdfPageLocation(const std::string& bookId, std::int32_t index)
{
  return JQBookLocation(bookId, index, pdfPageIdref(index), 0);
}

std::optional<JQBookLocation> FixedLayoutBook::parsePdfPageLocation(const std::string& bookId,
                                                                    const std::string& text, std::int32_t pageCount)
{
  const auto parsed = JQBookLocation::fromCFI(bookId, text);
  if (!parsed || parsed->spineIndex() >= pageCount || parsed->idref() != pdfPageIdref(parsed->spineIndex()))
    return std::nullopt;
  return pdfPageLocation(bookId, parsed->spineIndex());
}

FixedLayoutBook::FixedLayoutBook(std::string bookId, Format format, std::unique_ptr<Pages> pages)
    : bookId_(std::move(bookId)), format_(format), pages_(std::move(pages))
{
}

FixedLayoutBook::~FixedLayoutBook() = default;

std::int32_t FixedLayoutBook::pageCount() const
{
  return pages_->pageCount();
}

FixedLayoutScale::Size FixedLayoutBook::pageSize(std::int32_t index) const
{
  const auto size = pages_->pageSize(index);
  return {size.width(), size.height()};
}

JQBookLocation FixedLayoutBook::location(std::int32_t index) const
{
  return JQBookLocation(bookId_, index, pages_->idref(index), 0);
}

std::optional<std::int32_t> FixedLayoutBook::pageIndex(const JQBookLocation& location) const
{
  if (location.isEmpty() || location.bookId() != bookId_ || location.spineIndex() < 0 ||
      location.spineIndex() >= pageCount())
    return std::nullopt;
  return location.spineIndex();
}

std::optional<JQBookLocation> FixedLayoutBook::createLocation(const std::string& text) const
{
  if (format_ == Format::pdf)
    return parsePdfPageLocation(bookId_, text, pageCount());
  const auto parsed = JQBookLocation::fromCFI(bookId_, text);
  if (!parsed || !pageIndex(*parsed) || parsed->idref() != pages_->idref(parsed->spineIndex()))
    return std::nullopt;
  return parsed;
}
