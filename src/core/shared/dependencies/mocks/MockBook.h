#pragma once

#include "platform/lexivane/books/Book.h"

#include <functional>

// A book with fixed answers for previews and tests: identity from its metadata, the
// rest from its writable fields, never touching a file or the framework. Its
// asynchronous members hop to the main queue and complete without failing; its
// observations and callback forms never call back.
class MockBook : public Book {
public:
  MockBook(bool isDownloaded, std::shared_ptr<JQBookMetadata> metadata);

  bool _hasAccessibilityClaims = false;
  bool _isValid = true;
  std::string _publisher = "Blob Publisher";
  std::int32_t _edition = 2;
  bool _isSideLoaded = false;
  bool _isDownloaded;
  bool _containsPageLabels = false;
  std::int64_t _pageCount = 500;
  bool _containsFigures = false;
  JQContentKindEnum _contentKind = JQContentKindEnum::epub;
  std::shared_ptr<JQBookMetadata> _metadata;
  std::string _version = "1";
  std::optional<JQBookLocation> _defaultLocation;
  std::optional<JQBookLocation> _coverLocation;
  // What download(usingAlternateServer:with:) awaits.
  std::function<Task<>()> asyncDownload;
  // How often a reader announced itself (prepareForReading).
  int preparedForReading = 0;

  // Without metadata the identity texts are "".
  std::string id() const override;
  bool isValid() const override { return _isValid; }
  std::string title() const override;
  std::string titleNoEdition() const override;
  std::string author() const override;
  std::string publisher() const override { return _publisher; }
  std::int32_t edition() const override { return _edition; }
  bool hasAccessibilityClaims() const override { return _hasAccessibilityClaims; }
  bool isSideLoaded() const override { return _isSideLoaded; }
  bool isDownloaded() const override { return _isDownloaded; }
  std::string kind() const override;
  bool containsPageLabels() const override { return _containsPageLabels; }
  std::int64_t pageCount() const override { return _pageCount; }
  bool containsFigures() const override { return _containsFigures; }
  JQContentKindEnum contentKind() const override { return _contentKind; }
  std::shared_ptr<JQBookMetadata> metadata() const override { return _metadata; }
  // The metadata's publication date.
  std::string builtDate() const override;
  std::string version() const override { return _version; }
  // The metadata's address; "" without metadata.
  std::string urlString() const override;
  std::optional<JQBookLocation> defaultLocation() const override { return _defaultLocation; }
  std::optional<JQBookLocation> coverLocation() const override { return _coverLocation; }
  void prepareForReading() override { ++preparedForReading; }

  std::optional<JQBookLocation> resolve(const std::shared_ptr<JQLink>&) const override { return std::nullopt; }
  std::optional<JQBookLocation> createLocation(const std::string&) const override { return std::nullopt; }
  std::optional<JQBookTextRange> createRange(const JQBookLocation&, const JQBookLocation&, std::int32_t,
                                             bool) const override
  {
    return std::nullopt;
  }
  std::string pageLabel(const std::optional<JQBookLocation>&) const override { return "blob page label"; }
  std::string chapterTitle(const std::optional<JQBookLocation>&) const override { return "chapter title"; }
  std::string url(const std::optional<JQBookLocation>& location) const override;
  std::string attribution(const std::optional<JQBookLocation>&, JQAttributionFormatEnum) const override { return ""; }
  std::string attribution(JQAttributionFormatEnum) const override { return ""; }
  void addUserBookmark(const JQBookLocation&) override {}
  void deleteFromDevice() override {}

  std::shared_ptr<JQObserverConnection> observeHighlights(const TextRanges&,
                                                          const std::shared_ptr<JQHighlightEventsDelegate>&) override;
  std::shared_ptr<JQObserverConnection> observeUserBookmarks(const TextRanges&,
                                                             const std::shared_ptr<JQBookmarkEventsDelegate>&) override;
  std::shared_ptr<JQObserverConnection>
  observeAutomaticBookmarks(const TextRanges&, const std::shared_ptr<JQBookmarkEventsDelegate>&) override;
  std::shared_ptr<JQObserverConnection> observeNoteBookmarks(const TextRanges&,
                                                             const std::shared_ptr<JQBookmarkEventsDelegate>&) override;

  Token loadCoverImage(std::int32_t, JQBookTaskDelegate<ImageResult>) override { return nullptr; }
  Token getThumbnail(const std::string&, JQBookTaskDelegate<ImageResult>) override { return nullptr; }
  Token getImage(const std::string&, JQBookTaskDelegate<ImageResult>) override { return nullptr; }
  Token versionCheck(bool, JQBookTaskDelegate<JQBookVersionRecord>) override { return nullptr; }
  Token download(bool, JQBookTaskDelegate<bool>) override { return nullptr; }
  Token getPrintData(const std::string&, const std::string&, JQBookTaskDelegate<std::vector<JQPrintPageRecord>>) override
  {
    return nullptr;
  }
  Token getTableOfContents(const TextRanges&, JQBookTaskDelegate<std::shared_ptr<JQTableOfContentsCollection>>) override
  {
    return nullptr;
  }
  Token getPageLabels(const TextRanges&, JQBookTaskDelegate<std::shared_ptr<JQPageLabelCollection>>) override
  {
    return nullptr;
  }
  Token hasFigures(JQBookTaskDelegate<bool>) override { return nullptr; }
  Token getFigures(const TextRanges&, JQBookTaskDelegate<std::shared_ptr<FigureCollection>>) override { return nullptr; }
  Token search(const std::string&, JQSearchOptionEnum, const TextRanges&,
               JQBookTaskDelegate<std::shared_ptr<JQBookSearchResults>>) override
  {
    return nullptr;
  }

  using Book::download;
  using Book::getPageLabels;
  using Book::loadCover;
  using Book::loadTableOfContents;
  using Book::search;
  Task<ImageResult> loadCover(std::int32_t longSide) override;
  Task<ImageResult> getThumbnail(const std::string& path) override;
  Task<ImageResult> getImage(const std::string& path) override;
  Task<JQBookVersionRecord> versionCheck(bool usingAlternateServer) override;
  // Awaits asyncDownload; the flag and the handler are not used.
  Task<> download(bool usingAlternateServer, ProgressHandler progress) override;
  Task<std::vector<JQPrintPageRecord>> getPrintData(const std::string& fromLabel, const std::string& toLabel) override;
  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges& ranges) override;
  Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels(const TextRanges& ranges) override;
  Task<bool> hasFigures() override;
  Task<std::shared_ptr<FigureCollection>> getFigures(const TextRanges& ranges) override;
  Task<std::shared_ptr<JQBookSearchResults>> search(const std::string& term, JQSearchOptionEnum option,
                                                    const TextRanges& ranges) override;
};
