#include "core/shared/dependencies/mocks/MockBook.h"

#include "platform/lexivane/books/JQBookMetadata.h"

namespace {

constexpr const char* placeholderPageAddress = "https://books.example.org/blob/page";

// The answer on a later turn of the main queue.
template <class T>
Task<T> later(T value)
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  co_return value;
}

} // namespace

MockBook::MockBook(bool isDownloaded, std::shared_ptr<JQBookMetadata> metadata)
    : _isDownloaded(isDownloaded), _metadata(std::move(metadata)), asyncDownload([]() -> Task<> { co_return; })
{
}

std::string MockBook::id() const
{
  return _metadata ? _metadata->getBookIdentifier() : "";
}

std::string MockBook::title() const
{
  return _metadata ? _metadata->getTitle() : "";
}

std::string MockBook::titleNoEdition() const
{
  return _metadata ? _metadata->getTitleNoEdition() : "";
}

std::string MockBook::author() const
{
  return _metadata ? _metadata->getAuthor() : "";
}

std::string MockBook::kind() const
{
  return _metadata ? _metadata->getKind() : "";
}

std::string MockBook::builtDate() const
{
  return _metadata ? _metadata->getPublicationDate() : "";
}

std::string MockBook::urlString() const
{
  return _metadata ? _metadata->getURL() : "";
}

std::string MockBook::url(const std::optional<JQBookLocation>&) const
{
  return placeholderPageAddress;
}

std::shared_ptr<JQObserverConnection> MockBook::observeHighlights(const TextRanges&,
                                                                  const std::shared_ptr<JQHighlightEventsDelegate>&)
{
  return nullptr;
}

std::shared_ptr<JQObserverConnection> MockBook::observeUserBookmarks(const TextRanges&,
                                                                     const std::shared_ptr<JQBookmarkEventsDelegate>&)
{
  return nullptr;
}

std::shared_ptr<JQObserverConnection>
MockBook::observeAutomaticBookmarks(const TextRanges&, const std::shared_ptr<JQBookmarkEventsDelegate>&)
{
  return nullptr;
}

std::shared_ptr<JQObserverConnection> MockBook::observeNoteBookmarks(const TextRanges&,
                                                                     const std::shared_ptr<JQBookmarkEventsDelegate>&)
{
  return nullptr;
}

Task<Book::ImageResult> MockBook::loadCover(std::int32_t)
{
  return later<ImageResult>(nullptr);
}

Task<Book::ImageResult> MockBook::getThumbnail(const std::string&)
{
  return later<ImageResult>(nullptr);
}

Task<Book::ImageResult> MockBook::getImage(const std::string&)
{
  return later<ImageResult>(nullptr);
}

Task<JQBookVersionRecord> MockBook::versionCheck(bool)
{
  return later(JQBookVersionRecord{});
}

Task<> MockBook::download(bool, ProgressHandler)
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  const auto pending = asyncDownload;
  co_await pending();
}

Task<std::vector<JQPrintPageRecord>> MockBook::getPrintData(const std::string&, const std::string&)
{
  return later(std::vector<JQPrintPageRecord>{});
}

Task<std::shared_ptr<JQTableOfContentsCollection>> MockBook::loadTableOfContents(const TextRanges&)
{
  return later<std::shared_ptr<JQTableOfContentsCollection>>(nullptr);
}

Task<std::shared_ptr<JQPageLabelCollection>> MockBook::getPageLabels(const TextRanges&)
{
  return later<std::shared_ptr<JQPageLabelCollection>>(nullptr);
}

Task<bool> MockBook::hasFigures()
{
  return later(false);
}

Task<std::shared_ptr<FigureCollection>> MockBook::getFigures(const TextRanges&)
{
  return later<std::shared_ptr<FigureCollection>>(nullptr);
}

Task<std::shared_ptr<JQBookSearchResults>> MockBook::search(const std::string&, JQSearchOptionEnum, const TextRanges&)
{
  return later<std::shared_ptr<JQBookSearchResults>>(nullptr);
}
