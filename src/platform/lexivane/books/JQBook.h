#pragma once

#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/content/BookContent.h"

#include <memory>
#include <mutex>
#include <string>

class AnnotationStore;
class JQHighlighter;
class LibraryStore;
struct BookNavigation;
struct BookSource;
struct BookText;

// A book of the framework: one object per book per session, shared by everything that
// shows it. Identity, metadata and the cover work whether or not the book is on the
// device (the service's copy describes it); content needs it on the device: its text is
// read once, on a worker, and kept until memory pressure. Members that must answer at
// once and find the text not read yet read it there and then.
class JQBook final : public Book {
public:
  JQBook(std::shared_ptr<const BookSource> source, std::weak_ptr<LibraryStore> library);
  ~JQBook() override;

  // For the library: what it now knows of the book. Thread-safe.
  void setSource(std::shared_ptr<const BookSource> source);
  std::shared_ptr<const BookSource> source() const;

  std::string id() const override;
  // The package could be read (a PDF: the service describes it).
  bool isValid() const override;
  std::string title() const override;
  std::string titleNoEdition() const override;
  std::string author() const override;
  std::string publisher() const override;
  std::int32_t edition() const override;
  bool hasAccessibilityClaims() const override;
  bool isSideLoaded() const override;
  // Its file is on the device now.
  bool isDownloaded() const override;
  std::string kind() const override;
  bool containsPageLabels() const override;
  // Page-list entries, else an estimate from the length of its text.
  std::int64_t pageCount() const override;
  bool containsFigures() const override;
  JQContentKindEnum contentKind() const override;
  std::shared_ptr<JQBookMetadata> metadata() const override;
  // The package's dcterms:modified, else its dc:date.
  std::string builtDate() const override;
  // The version on the device ("1" for a side-loaded book); "" when it is not there.
  std::string version() const override;
  // "zpx://book/<id>"
  std::string urlString() const override;
  // The start of the first linear spine item that is not the cover.
  std::optional<JQBookLocation> defaultLocation() const override;
  std::optional<JQBookLocation> coverLocation() const override;

  // A book link to this book: its location item, else the default location.
  std::optional<JQBookLocation> resolve(const std::shared_ptr<JQLink>& link) const override;
  std::optional<JQBookLocation> createLocation(const std::string& text) const override;
  // None when the ends are in the wrong order or belong to another book.
  std::optional<JQBookTextRange> createRange(const JQBookLocation& start, const JQBookLocation& end,
                                             std::int32_t kind, bool exclusive) const override;
  std::string pageLabel(const std::optional<JQBookLocation>& location) const override;
  std::string chapterTitle(const std::optional<JQBookLocation>& location) const override;
  // "zpx://book/<id>?cfi=<location>", urlString without a location.
  std::string url(const std::optional<JQBookLocation>& location) const override;
  std::string attribution(const std::optional<JQBookLocation>& location,
                          JQAttributionFormatEnum format) const override;
  std::string attribution(JQAttributionFormatEnum format) const override;
  void addUserBookmark(const JQBookLocation& location) override;
  // Removes the book's content from the device; an account book stays in the library,
  // a side-loaded one leaves it with its file.
  void deleteFromDevice() override;

  std::shared_ptr<JQObserverConnection>
  observeHighlights(const TextRanges& ranges, const std::shared_ptr<JQHighlightEventsDelegate>& delegate) override;
  std::shared_ptr<JQObserverConnection>
  observeUserBookmarks(const TextRanges& ranges, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) override;
  std::shared_ptr<JQObserverConnection>
  observeAutomaticBookmarks(const TextRanges& ranges,
                            const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) override;
  std::shared_ptr<JQObserverConnection>
  observeNoteBookmarks(const TextRanges& ranges, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) override;

  Token loadCoverImage(std::int32_t longSide, JQBookTaskDelegate<ImageResult> delegate) override;
  Token getThumbnail(const std::string& path, JQBookTaskDelegate<ImageResult> delegate) override;
  Token getImage(const std::string& path, JQBookTaskDelegate<ImageResult> delegate) override;
  Token versionCheck(bool usingAlternateServer, JQBookTaskDelegate<JQBookVersionRecord> delegate) override;
  Token download(bool usingAlternateServer, JQBookTaskDelegate<bool> delegate) override;
  Token getPrintData(const std::string& fromLabel, const std::string& toLabel,
                     JQBookTaskDelegate<std::vector<JQPrintPageRecord>> delegate) override;
  Token getTableOfContents(const TextRanges& ranges,
                           JQBookTaskDelegate<std::shared_ptr<JQTableOfContentsCollection>> delegate) override;
  Token getPageLabels(const TextRanges& ranges,
                      JQBookTaskDelegate<std::shared_ptr<JQPageLabelCollection>> delegate) override;
  Token hasFigures(JQBookTaskDelegate<bool> delegate) override;
  Token getFigures(const TextRanges& ranges, JQBookTaskDelegate<std::shared_ptr<FigureCollection>> delegate) override;
  Token search(const std::string& term, JQSearchOptionEnum option, const TextRanges& ranges,
               JQBookTaskDelegate<std::shared_ptr<JQBookSearchResults>> delegate) override;

  using Book::download;
  using Book::getPageLabels;
  using Book::loadCover;
  using Book::loadTableOfContents;
  using Book::search;
  // The service's cover, else the package's cover image; made once and kept in the
  // cache folder. Thread-safe.
  Task<ImageResult> loadCover(std::int32_t longSide) override;
  // Only a manifest path of this book's images (its container path); anything else
  // throws invalidArgument. notFound when the book is not on the device.
  Task<ImageResult> getThumbnail(const std::string& path) override;
  Task<ImageResult> getImage(const std::string& path) override;
  // After the service's latency; taskFailed(1, 503) while offline.
  Task<JQBookVersionRecord> versionCheck(bool usingAlternateServer) override;
  Task<> download(bool usingAlternateServer, ProgressHandler progress) override;
  Task<std::vector<JQPrintPageRecord>> getPrintData(const std::string& fromLabel, const std::string& toLabel) override;
  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges& ranges) override;
  Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels(const TextRanges& ranges) override;
  Task<bool> hasFigures() override;
  Task<std::shared_ptr<FigureCollection>> getFigures(const TextRanges& ranges) override;
  Task<std::shared_ptr<JQBookSearchResults>> search(const std::string& term, JQSearchOptionEnum option,
                                                    const TextRanges& ranges) override;

  // Reads the text of a reflowing book on a worker, when it is on the device.
  void prepareForReading() override;

  // For the framework (the viewer, search, print): the book's text, read on a worker
  // when not kept. Throws notFound when the book is not on the device, taskFailed
  // (content) when its file cannot be read.
  Task<std::shared_ptr<const BookText>> loadText();
  // The text now (read at once when not kept); none when the book is not on the device
  // or cannot be read.
  std::shared_ptr<const BookText> textNow() const;
  // For the viewer: the book's file on the device (EPUB or PDF); "" when it is not there.
  std::string installedFile() const;
  // Memory pressure, or the content left the device.
  void dropContent();
  // For the viewer: a highlight of the selected text with one of the account's own
  // highlighters; none when it cannot be made (nobody signed in, a range of another
  // book, a highlighter that is not the account's own).
  std::optional<std::int32_t> addHighlight(const JQBookTextRange& range, const std::string& selectedText,
                                           const std::shared_ptr<JQHighlighter>& highlighter);
  // For the viewer: the last position read (the automatic bookmark), and its update.
  std::optional<JQBookLocation> lastReadLocation() const;
  void setLastReadLocation(const JQBookLocation& location);
  // For the viewer: a user bookmark at the start of the page shown, which holds the
  // chapter's offsets [pageStart, pageEnd); false when that page (by its label, else by
  // those offsets) has one already or nobody is signed in.
  bool addUserBookmark(const JQBookLocation& location, std::int64_t pageStart, std::int64_t pageEnd);
  // The service says the book carries its publisher's display defaults.
  bool hasPublisherDisplayDefaults() const;

private:
  std::shared_ptr<LibraryStore> library() const;
  // Where the text comes from: none when the book is not on the device.
  std::optional<BookContent::Source> contentSource() const;
  std::shared_ptr<AnnotationStore> annotations() const;
  // The spine items' ids, index by index.
  std::vector<std::string> idrefs() const;
  // Opens the PDF to count its pages once per version of the file; 0 when it cannot.
  std::int32_t pdfPageCount() const;
  // The table of contents and page list: an EPUB's come with its text; a PDF's are read
  // on their own (its outline and labels), which is much quicker than its text.
  // navigationNow: none when the book is not on the device or cannot be read.
  std::shared_ptr<const BookNavigation> navigationNow() const;
  static Task<std::shared_ptr<const BookNavigation>> loadNavigation(std::shared_ptr<JQBook> self);
  Task<ImageResult> image(std::string path, std::int32_t longSide);

  mutable std::mutex mutex_;
  std::shared_ptr<const BookSource> source_;
  std::weak_ptr<LibraryStore> library_;
  mutable std::shared_ptr<JQBookMetadata> metadata_;
  mutable std::string metadataStamp_;
  // A PDF's page count, for the file of that stamp (pages are its locations).
  mutable std::pair<std::string, std::int32_t> pdfPages_;
  // A PDF's navigation, for the file of that stamp.
  mutable std::pair<std::string, std::shared_ptr<const BookNavigation>> pdfNavigation_;
  std::unique_ptr<BookContent> content_;
  struct KeptCover;
  const std::shared_ptr<KeptCover> keptCover_;
  // The last in-book search query, for the table of contents' term locator.
  std::shared_ptr<std::string> lastSearch_ = std::make_shared<std::string>();
};
