#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/content/JQAttributionFormatEnum.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextRange.h"
#include "platform/lexivane/books/JQBookVersionRecord.h"
#include "platform/lexivane/books/JQContentKindEnum.h"
#include "platform/lexivane/content/JQPrintPageRecord.h"
#include "platform/lexivane/books/JQSearchOptionEnum.h"
#include "platform/lexivane/base/LexivaneTaskStatusWithResult.h"
#include "platform/lexivane/base/ProgressEvent.h"
#include "platform/reactive/Observable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FigureCollection;
class JQBookMetadata;
class JQBookSearchResults;
class JQBookmarkCollection;
class JQBookmarkEventsDelegate;
class JQHighlightCollection;
class JQHighlightEventsDelegate;
class JQImage;
class JQLink;
class JQObserverConnection;
class JQPageLabelCollection;
class JQTableOfContentsCollection;
class JQTaskCancellationToken;
class Subscription;

// The book's current highlights (none until known), then each new collection.
using HighlightsPublisher = Observable<std::shared_ptr<JQHighlightCollection>>;
// The book's current bookmarks of one kind (none until known), then each new collection.
using BookmarksPublisher = Observable<std::shared_ptr<JQBookmarkCollection>>;

// One book of the library: identity, metadata, state on the device, locations,
// annotations, content, search and print data. The framework's books are JQBook; the
// system's fakes implement the class too. Every member runs on the main thread, except
// loadCover, which may be called from any thread.
//
// Callback-style members call their delegate once, on a later turn of the main queue,
// and return a token that cancels them (none when there is nothing to cancel).
// Text-range arguments restrict a member to those ranges; an empty list means the
// whole book.
class Book : public std::enable_shared_from_this<Book> {
public:
  using TextRanges = std::vector<JQBookTextRange>;
  using Token = std::shared_ptr<JQTaskCancellationToken>;
  using ImageResult = std::shared_ptr<JQImage>;

  virtual ~Book();

  virtual std::string id() const = 0;
  virtual bool isValid() const = 0;
  virtual std::string title() const = 0;
  virtual std::string titleNoEdition() const = 0;
  virtual std::string author() const = 0;
  virtual std::string publisher() const = 0;
  virtual std::int32_t edition() const = 0;
  virtual bool hasAccessibilityClaims() const = 0;
  virtual bool isSideLoaded() const = 0;
  virtual bool isDownloaded() const = 0;
  // The format's name in capitals: "EPUB" or "PDF".
  virtual std::string kind() const = 0;
  virtual bool containsPageLabels() const = 0;
  virtual std::int64_t pageCount() const = 0;
  virtual bool containsFigures() const = 0;
  virtual JQContentKindEnum contentKind() const = 0;
  virtual std::shared_ptr<JQBookMetadata> metadata() const = 0;
  virtual std::string builtDate() const = 0;
  virtual std::string version() const = 0;
  virtual std::string urlString() const = 0;
  virtual std::optional<JQBookLocation> defaultLocation() const = 0;
  virtual std::optional<JQBookLocation> coverLocation() const = 0;

  virtual std::optional<JQBookLocation> resolve(const std::shared_ptr<JQLink>& link) const = 0;
  virtual std::optional<JQBookLocation> createLocation(const std::string& text) const = 0;
  virtual std::optional<JQBookTextRange> createRange(const JQBookLocation& start, const JQBookLocation& end,
                                                     std::int32_t kind, bool exclusive) const = 0;
  virtual std::string pageLabel(const std::optional<JQBookLocation>& location) const = 0;
  virtual std::string chapterTitle(const std::optional<JQBookLocation>& location) const = 0;
  virtual std::string url(const std::optional<JQBookLocation>& location) const = 0;
  virtual std::string attribution(const std::optional<JQBookLocation>& location,
                                  JQAttributionFormatEnum format) const = 0;
  virtual std::string attribution(JQAttributionFormatEnum format) const = 0;
  virtual void addUserBookmark(const JQBookLocation& location) = 0;
  // A reader is about to open the book: what it reads first may be read now, in the
  // background, so that its first page shows sooner. Nothing is reported.
  virtual void prepareForReading() {}
  virtual void deleteFromDevice() = 0;

  // The delegate is held weakly; none when the book cannot be observed.
  virtual std::shared_ptr<JQObserverConnection>
  observeHighlights(const TextRanges& ranges, const std::shared_ptr<JQHighlightEventsDelegate>& delegate) = 0;
  virtual std::shared_ptr<JQObserverConnection>
  observeUserBookmarks(const TextRanges& ranges, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) = 0;
  virtual std::shared_ptr<JQObserverConnection>
  observeAutomaticBookmarks(const TextRanges& ranges, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) = 0;
  virtual std::shared_ptr<JQObserverConnection>
  observeNoteBookmarks(const TextRanges& ranges, const std::shared_ptr<JQBookmarkEventsDelegate>& delegate) = 0;
  // Built over the observe members: each subscription opens its own observation and
  // closes it when it ends, at the latest with the book.
  virtual HighlightsPublisher hightlightsPublisher(const TextRanges& ranges);
  // `kind`: 0 user, 1 automatic, 2 note bookmarks.
  virtual BookmarksPublisher bookmarksPublisher(std::int32_t kind, const TextRanges& ranges);

  virtual Token loadCoverImage(std::int32_t longSide, JQBookTaskDelegate<ImageResult> delegate) = 0;
  virtual Token getThumbnail(const std::string& path, JQBookTaskDelegate<ImageResult> delegate) = 0;
  virtual Token getImage(const std::string& path, JQBookTaskDelegate<ImageResult> delegate) = 0;
  virtual Token versionCheck(bool usingAlternateServer, JQBookTaskDelegate<JQBookVersionRecord> delegate) = 0;
  // The result: whether the book is on the device afterwards.
  virtual Token download(bool usingAlternateServer, JQBookTaskDelegate<bool> delegate) = 0;
  virtual Token getPrintData(const std::string& fromLabel, const std::string& toLabel,
                             JQBookTaskDelegate<std::vector<JQPrintPageRecord>> delegate) = 0;
  virtual Token getTableOfContents(const TextRanges& ranges,
                                   JQBookTaskDelegate<std::shared_ptr<JQTableOfContentsCollection>> delegate) = 0;
  virtual Token getPageLabels(const TextRanges& ranges,
                              JQBookTaskDelegate<std::shared_ptr<JQPageLabelCollection>> delegate) = 0;
  virtual Token hasFigures(JQBookTaskDelegate<bool> delegate) = 0;
  virtual Token getFigures(const TextRanges& ranges, JQBookTaskDelegate<std::shared_ptr<FigureCollection>> delegate) = 0;
  virtual Token search(const std::string& term, JQSearchOptionEnum option, const TextRanges& ranges,
                       JQBookTaskDelegate<std::shared_ptr<JQBookSearchResults>> delegate) = 0;

  // The cover fitted to `longSide` pixels on its long side (0: as it is); none when
  // the book has none.
  virtual Task<ImageResult> loadCover(std::int32_t longSide) = 0;
  Task<ImageResult> loadCover() { return loadCover(0); }
  virtual Task<ImageResult> getThumbnail(const std::string& path) = 0;
  virtual Task<ImageResult> getImage(const std::string& path) = 0;
  virtual Task<JQBookVersionRecord> versionCheck(bool usingAlternateServer) = 0;
  // Returns normally when cancelled; isDownloaded tells the outcome.
  virtual Task<> download(bool usingAlternateServer, ProgressHandler progress) = 0;
  Task<> download(ProgressHandler progress) { return download(false, std::move(progress)); }
  virtual Task<std::vector<JQPrintPageRecord>> getPrintData(const std::string& fromLabel,
                                                            const std::string& toLabel) = 0;
  virtual Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents(const TextRanges& ranges) = 0;
  Task<std::shared_ptr<JQTableOfContentsCollection>> loadTableOfContents() { return loadTableOfContents({}); }
  virtual Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels(const TextRanges& ranges) = 0;
  Task<std::shared_ptr<JQPageLabelCollection>> getPageLabels() { return getPageLabels({}); }
  virtual Task<bool> hasFigures() = 0;
  virtual Task<std::shared_ptr<FigureCollection>> getFigures(const TextRanges& ranges) = 0;
  virtual Task<std::shared_ptr<JQBookSearchResults>> search(const std::string& term, JQSearchOptionEnum option,
                                                            const TextRanges& ranges) = 0;
  Task<std::shared_ptr<JQBookSearchResults>> search(const std::string& term, JQSearchOptionEnum option)
  {
    return search(term, option, {});
  }

private:
  static std::function<void(const std::shared_ptr<Subscription>&)> keepingIn(std::weak_ptr<Book> book);
  void keepObservation(const std::shared_ptr<Subscription>& observation);

  // The publishers' open subscriptions: the book is their source, so they end with it.
  std::vector<std::weak_ptr<Subscription>> observations_;
};
