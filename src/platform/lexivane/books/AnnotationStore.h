#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/reactive/AnyCancellable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AccountSession;
class HighlighterStore;
class JQBookmarkCollection;
class JQBookmarkEventsDelegate;
class JQHighlightCollection;
class JQHighlightEventsDelegate;
class JQHighlighter;
class JQObserverConnection;
class LexivaneDatabase;
struct BookText;

// The signed-in account's highlights, notes and bookmarks of every book, and their
// observers. Each change is committed, then a new collection of that book goes to every
// open observation of it, in the order the changes were made; an observation gets its
// first collection on the next turn of the main queue. A change that cannot be written
// is told through StoreWrites and publishes nothing. Main thread only.
class AnnotationStore : public std::enable_shared_from_this<AnnotationStore> {
public:
  // The spine items' ids of a book, index by index: what makes stored positions locations.
  using Idrefs = std::vector<std::string>;
  enum BookmarkKind : std::int32_t { user = 0, automatic = 1, note = 2 };
  // The characters of a page of the layout at default settings, for books without page
  // labels: a second user bookmark within one is refused.
  static constexpr std::int64_t charactersPerPage = 2200;

  AnnotationStore(std::weak_ptr<LexivaneDatabase> database, std::shared_ptr<AccountSession> accounts,
                  std::shared_ptr<HighlighterStore> highlighters, std::function<Date()> clock);
  // Follows the highlighter list: a change of it (sign-in, sign-out, a colour, a merge,
  // a deletion) republishes every observation.
  void start();

  std::shared_ptr<JQObserverConnection> observeHighlights(const std::string& bookId, Idrefs idrefs,
                                                          std::weak_ptr<JQHighlightEventsDelegate> delegate);
  std::shared_ptr<JQObserverConnection> observeBookmarks(const std::string& bookId, std::int32_t kind, Idrefs idrefs,
                                                         std::weak_ptr<JQBookmarkEventsDelegate> delegate);
  // The collections now; empty while nobody is signed in. `terms` make their term
  // locators.
  std::shared_ptr<JQHighlightCollection> highlights(const std::string& bookId, const Idrefs& idrefs,
                                                    std::vector<std::string> terms = {});
  std::shared_ptr<JQBookmarkCollection> bookmarks(const std::string& bookId, std::int32_t kind, const Idrefs& idrefs,
                                                  std::vector<std::string> terms = {});

  // A new highlight of the account's own highlighter; none when nobody is signed in, the
  // ends are of another book or in the wrong order, or the highlighter is not its own.
  std::optional<std::int32_t> addHighlight(const JQBookLocation& start, const JQBookLocation& end,
                                           const std::string& text, const std::string& highlighterGuid);
  // False when the note could not be stored (nobody signed in, a failed write).
  bool setNote(const std::string& bookId, std::int32_t id, const std::string& note);
  void setHighlighter(const std::string& bookId, std::int32_t id, const std::string& highlighterGuid);
  void deleteHighlight(const std::string& bookId, std::int32_t id);

  // A bookmark at `location`. A user bookmark is refused (false) on a page that has one:
  // the same page label, or without labels the same page of the layout: the offsets
  // [first, end) of the location's chapter that `layoutPage` gives, else an estimate. The
  // automatic bookmark replaces the book's last one.
  bool addBookmark(const JQBookLocation& location, std::int32_t kind, const std::string& pageLabel,
                   std::optional<std::pair<std::int64_t, std::int64_t>> layoutPage = std::nullopt);
  // The book's automatic bookmark; none without one.
  std::optional<JQBookLocation> lastPosition(const std::string& bookId, const Idrefs& idrefs);
  bool deleteBookmark(const std::string& bookId, std::int32_t id);

  // A book's text was read: highlights whose selected text is no longer at their offsets
  // move to its nearest occurrence within 2 000 characters, else stay.
  void reanchor(const BookText& text);

private:
  struct Observation;

  std::shared_ptr<JQObserverConnection> observe(Observation observation);
  std::optional<std::string> accountId() const;
  void changedHighlights(const std::string& bookId);
  void republish(const std::string& bookId, std::int32_t kind);
  void deliver(std::int64_t key, bool first);
  std::optional<std::int32_t> insertHighlight(LexivaneDatabase& database, const std::string& account,
                                              const JQBookLocation& start, const JQBookLocation& end,
                                              const std::string& selected, const std::string& highlighterGuid);
  bool insertBookmark(LexivaneDatabase& database, const std::string& account, const JQBookLocation& location,
                      std::int32_t kind, const std::string& pageLabel,
                      std::optional<std::pair<std::int64_t, std::int64_t>> layoutPage);
  static bool moveHighlights(LexivaneDatabase& database, const BookText& book);

  std::weak_ptr<LexivaneDatabase> database_;
  std::shared_ptr<AccountSession> accounts_;
  std::shared_ptr<HighlighterStore> highlighters_;
  std::function<Date()> clock_;
  std::vector<std::shared_ptr<JQHighlighter>> highlighterList_;
  AnyCancellable highlighterSubscription_;
  std::map<std::int64_t, std::shared_ptr<Observation>> observations_;
  std::int64_t nextKey_ = 1;
};
