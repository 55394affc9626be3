#include "platform/lexivane/books/AnnotationStore.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/books/HighlighterStore.h"
#include "platform/lexivane/books/JQBookmarkCollection.h"
#include "platform/lexivane/books/JQBookmarkEventsDelegate.h"
#include "platform/lexivane/books/JQHighlightCollection.h"
#include "platform/lexivane/books/JQHighlightEventsDelegate.h"
#include "platform/lexivane/books/JQHighlighter.h"
#include "platform/lexivane/base/JQHighlighterColorEnum.h"
#include "platform/lexivane/base/JQObserverConnection.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/store/StoreWrites.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/content/TextCoding.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace {

using Value = LexivaneDatabase::Value;

std::string text(const Value& value)
{
  const auto* stored = std::get_if<std::string>(&value);
  return stored ? *stored : std::string();
}

std::int64_t integer(const Value& value)
{
  const auto* stored = std::get_if<std::int64_t>(&value);
  return stored ? *stored : 0;
}

double real(const Value& value)
{
  if (const auto* stored = std::get_if<double>(&value))
    return *stored;
  return static_cast<double>(integer(value));
}

JQHighlighterColorEnum colorOf(const Value& value)
{
  const auto digits = text(value);
  int number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return JQHighlighterColorEnum{number};
}

JQBookLocation locationOf(const std::string& bookId, const AnnotationStore::Idrefs& idrefs, std::int64_t spine,
                          std::int64_t offset)
{
  const auto index = static_cast<std::size_t>(spine);
  return JQBookLocation(bookId, static_cast<std::int32_t>(spine), spine >= 0 && index < idrefs.size() ? idrefs[index] : "",
                        offset);
}

constexpr std::int32_t highlightsKind = -1;

} // namespace

struct AnnotationStore::Observation {
  std::string bookId;
  std::int32_t kind = highlightsKind; // or a bookmark kind
  Idrefs idrefs;
  std::weak_ptr<JQHighlightEventsDelegate> highlightDelegate;
  std::weak_ptr<JQBookmarkEventsDelegate> bookmarkDelegate;
  bool primed = false; // has had its first collection
};

AnnotationStore::AnnotationStore(std::weak_ptr<LexivaneDatabase> database, std::shared_ptr<AccountSession> accounts,
                                 std::shared_ptr<HighlighterStore> highlighters, std::function<Date()> clock)
    : database_(std::move(database)), accounts_(std::move(accounts)), highlighters_(std::move(highlighters)),
      clock_(std::move(clock))
{
}

void AnnotationStore::start()
{
  highlighterSubscription_ =
      highlighters_->observe().sink(weak_from_this(), [](AnnotationStore& self, const HighlighterStore::List& list) {
        self.highlighterList_ = list;
        // The list changes with the account too: bookmarks are republished as well.
        std::vector<std::pair<std::string, std::int32_t>> shown;
        for (const auto& [key, observation] : self.observations_)
          if (std::ranges::find(shown, std::pair(observation->bookId, observation->kind)) == shown.end())
            shown.emplace_back(observation->bookId, observation->kind);
        for (const auto& [book, kind] : shown)
          self.republish(book, kind);
      });
}

std::optional<std::string> AnnotationStore::accountId() const
{
  const auto* account = accounts_->account();
  return account ? std::optional(account->id) : std::nullopt;
}

// Observation

std::shared_ptr<JQObserverConnection> AnnotationStore::observeHighlights(const std::string& bookId, Idrefs idrefs,
                                                                         std::weak_ptr<JQHighlightEventsDelegate> delegate)
{
  Observation observation;
  observation.bookId = bookId;
  observation.idrefs = std::move(idrefs);
  observation.highlightDelegate = std::move(delegate);
  return observe(std::move(observation));
}

std::shared_ptr<JQObserverConnection> AnnotationStore::observeBookmarks(const std::string& bookId, std::int32_t kind,
                                                                        Idrefs idrefs,
                                                                        std::weak_ptr<JQBookmarkEventsDelegate> delegate)
{
  Observation observation;
  observation.bookId = bookId;
  observation.kind = kind;
  observation.idrefs = std::move(idrefs);
  observation.bookmarkDelegate = std::move(delegate);
  return observe(std::move(observation));
}

std::shared_ptr<JQObserverConnection> AnnotationStore::observe(Observation observation)
{
  assertMainThread("Book::observe");
  const auto key = nextKey_++;
  observations_.emplace(key, std::make_shared<Observation>(std::move(observation)));
  const std::weak_ptr<AnnotationStore> weak = weak_from_this();
  MainScheduler::main().post([weak, key] {
    if (const auto self = weak.lock())
      self->deliver(key, true);
  });
  return std::make_shared<JQObserverConnection>([weak, key] {
    if (const auto self = weak.lock())
      self->observations_.erase(key);
  });
}

void AnnotationStore::deliver(std::int64_t key, bool first)
{
  const auto found = observations_.find(key);
  if (found == observations_.end())
    return;
  const auto observation = found->second; // the delegate may close it
  if (first == observation->primed)
    return;
  observation->primed = true;
  if (observation->kind == highlightsKind) {
    if (const auto delegate = observation->highlightDelegate.lock())
      delegate->notifyChanged(highlights(observation->bookId, observation->idrefs));
    else
      observations_.erase(key);
  } else {
    if (const auto delegate = observation->bookmarkDelegate.lock())
      delegate->notifyChanged(bookmarks(observation->bookId, observation->kind, observation->idrefs));
    else
      observations_.erase(key);
  }
}

void AnnotationStore::changedHighlights(const std::string& bookId)
{
  republish(bookId, highlightsKind);
}

void AnnotationStore::republish(const std::string& bookId, std::int32_t kind)
{
  std::vector<std::int64_t> keys;
  for (const auto& [key, observation] : observations_)
    if (observation->bookId == bookId && observation->kind == kind && observation->primed)
      keys.push_back(key);
  for (const auto key : keys) {
    const auto found = observations_.find(key);
    if (found != observations_.end())
      found->second->primed = false;
    deliver(key, true);
  }
}

// Highlights

std::shared_ptr<JQHighlightCollection> AnnotationStore::highlights(const std::string& bookId, const Idrefs& idrefs,
                                                                   std::vector<std::string> terms)
{
  std::vector<JQHighlightCollection::Record> records;
  const auto database = database_.lock();
  const auto account = accountId();
  if (database && account) {
    const auto rows = database->query(
        "SELECT h.id, h.start_spine, h.start_offset, h.end_spine, h.end_offset, h.selection_text, h.note, "
        "h.highlighter_guid, h.published_by, h.modified_at, g.color, g.is_subscribed FROM highlight h "
        "LEFT JOIN highlighter g ON g.guid = h.highlighter_guid "
        "WHERE h.account_id = ? AND h.book_id = ? ORDER BY h.start_spine, h.start_offset, h.id",
        {*account, bookId});
    records.reserve(rows.size());
    for (const auto& row : rows) {
      JQHighlightCollection::Record record;
      record.id = static_cast<std::int32_t>(integer(row[0]));
      record.start = locationOf(bookId, idrefs, integer(row[1]), integer(row[2]));
      record.end = locationOf(bookId, idrefs, integer(row[3]), integer(row[4]));
      record.text = text(row[5]);
      if (std::holds_alternative<std::string>(row[6]))
        record.note = text(row[6]);
      record.highlighterGuid = text(row[7]);
      record.subscribed = integer(row[11]) != 0;
      record.publishedBy = record.subscribed ? text(row[8]) : "";
      record.modified = Date(real(row[9]));
      const auto color = colorOf(row[10]);
      record.hexColor = lightHexColor(color);
      record.darkHexColor = darkHexColor(color);
      const auto highlighter = std::ranges::find_if(
          highlighterList_, [&](const auto& candidate) { return candidate->getGUID() == record.highlighterGuid; });
      if (highlighter != highlighterList_.end())
        record.highlighter = *highlighter;
      records.push_back(std::move(record));
    }
  }
  return std::make_shared<JQHighlightCollection>(bookId, std::move(records), weak_from_this(), std::move(terms));
}

std::optional<std::int32_t> AnnotationStore::addHighlight(const JQBookLocation& start, const JQBookLocation& end,
                                                          const std::string& selected, const std::string& highlighterGuid)
{
  assertMainThread("AnnotationStore::addHighlight");
  const auto database = database_.lock();
  const auto account = accountId();
  if (!database || !account || start.isEmpty() || start.bookId() != end.bookId() || start.compare(end) == 2)
    return std::nullopt;
  std::optional<std::int32_t> id;
  const bool kept = StoreWrites::attempt("The highlight could not be saved.", [&] {
    database->transaction([&] { id = insertHighlight(*database, *account, start, end, selected, highlighterGuid); });
  });
  if (!kept)
    return std::nullopt;
  if (id)
    changedHighlights(start.bookId());
  return id;
}

std::optional<std::int32_t> AnnotationStore::insertHighlight(LexivaneDatabase& database, const std::string& account,
                                                             const JQBookLocation& start, const JQBookLocation& end,
                                                             const std::string& selected,
                                                             const std::string& highlighterGuid)
{
  if (!database.queryValue("SELECT 1 FROM highlighter WHERE guid = ? AND account_id = ? AND is_subscribed = 0",
                             {highlighterGuid, account}))
    return std::nullopt;
  const auto now = clock_().timeIntervalSince1970();
  database.execute("INSERT INTO highlight (account_id, book_id, highlighter_guid, start_spine, start_offset, "
                   "end_spine, end_offset, selection_text, note, published_by, created_at, modified_at) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, ?, ?)",
                   {account, start.bookId(), highlighterGuid, std::int64_t{start.spineIndex()}, start.offset(),
                    std::int64_t{end.spineIndex()}, end.offset(), selected, now, now});
  return static_cast<std::int32_t>(database.lastInsertRowId());
}

bool AnnotationStore::setNote(const std::string& bookId, std::int32_t id, const std::string& note)
{
  const auto database = database_.lock();
  const auto account = accountId();
  if (!database || !account)
    return false;
  const bool kept = StoreWrites::attempt("The note could not be saved.", [&] {
    database->execute("UPDATE highlight SET note = ?, modified_at = ? WHERE id = ? AND account_id = ? AND book_id = ? "
                      "AND highlighter_guid IN (SELECT guid FROM highlighter WHERE is_subscribed = 0)",
                      {note.empty() ? Value() : Value(note), clock_().timeIntervalSince1970(), std::int64_t{id},
                       *account, bookId});
  });
  if (kept && database->changes() > 0)
    changedHighlights(bookId);
  return kept;
}

void AnnotationStore::setHighlighter(const std::string& bookId, std::int32_t id, const std::string& highlighterGuid)
{
  const auto database = database_.lock();
  const auto account = accountId();
  if (!database || !account)
    return;
  const bool kept = StoreWrites::attempt("The highlight could not be changed.", [&] {
    database->execute(
        "UPDATE highlight SET highlighter_guid = ?, modified_at = ? WHERE id = ? AND account_id = ? AND book_id = ? "
        "AND highlighter_guid IN (SELECT guid FROM highlighter WHERE is_subscribed = 0) "
        "AND EXISTS (SELECT 1 FROM highlighter WHERE guid = ? AND account_id = ? AND is_subscribed = 0)",
        {highlighterGuid, clock_().timeIntervalSince1970(), std::int64_t{id}, *account, bookId, highlighterGuid,
         *account});
  });
  if (kept && database->changes() > 0)
    changedHighlights(bookId);
}

void AnnotationStore::deleteHighlight(const std::string& bookId, std::int32_t id)
{
  const auto database = database_.lock();
  const auto account = accountId();
  if (!database || !account)
    return;
  const bool kept = StoreWrites::attempt("The highlight could not be deleted.", [&] {
    database->execute("DELETE FROM highlight WHERE id = ? AND account_id = ? AND book_id = ? "
                      "AND highlighter_guid IN (SELECT guid FROM highlighter WHERE is_subscribed = 0)",
                      {std::int64_t{id}, *account, bookId});
  });
  if (kept && database->changes() > 0)
    changedHighlights(bookId);
}

void AnnotationStore::reanchor(const BookText& book)
{
  const auto database = database_.lock();
  if (!database)
    return;
  bool moved = false;
  try {
    database->transaction([&] { moved = moveHighlights(*database, book); });
  } catch (const LexivaneError& failure) {
    // Nobody asked for the move: the highlights stay where they were stored.
    os_log(OSLogType::error, lexivaneLog(), "Highlights of %s could not be moved to their text: %s", book.bookId,
           failure.message());
    return;
  }
  if (moved)
    changedHighlights(book.bookId);
}

// Highlights whose selected text is no longer at their offsets, moved to its nearest
// occurrence within reach; true when any moved.
bool AnnotationStore::moveHighlights(LexivaneDatabase& database, const BookText& book)
{
  constexpr std::int64_t reach = 2000;
  bool moved = false;
  const auto rows = database.query("SELECT id, start_spine, start_offset, end_offset, selection_text FROM highlight "
                                   "WHERE book_id = ? AND start_spine = end_spine",
                                   {book.bookId});
  for (const auto& row : rows) {
    const auto* chapter = book.chapter(static_cast<std::int32_t>(integer(row[1])));
    const auto start = integer(row[2]);
    const auto end = integer(row[3]);
    const auto selected = text(row[4]);
    if (!chapter || selected.empty() || chapter->textBetween(start, end) == selected)
      continue;
    const auto wanted = TextCoding::utf16(selected);
    const auto wantedLength = static_cast<std::int64_t>(wanted.size());
    const std::u16string_view all(chapter->text);
    const auto from = std::clamp<std::int64_t>(start - reach, 0, chapter->length());
    const auto to = std::clamp<std::int64_t>(end + reach, from, chapter->length());
    const auto window = all.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    std::optional<std::int64_t> best;
    for (auto at = window.find(wanted); at != std::u16string_view::npos; at = window.find(wanted, at + 1)) {
      const auto candidate = from + static_cast<std::int64_t>(at);
      if (!best || std::llabs(candidate - start) < std::llabs(*best - start))
        best = candidate;
    }
    if (!best)
      continue;
    database.execute("UPDATE highlight SET start_offset = ?, end_offset = ? WHERE id = ?",
                     {*best, *best + wantedLength, integer(row[0])});
    moved = true;
  }
  return moved;
}

// Bookmarks

std::shared_ptr<JQBookmarkCollection> AnnotationStore::bookmarks(const std::string& bookId, std::int32_t kind,
                                                                 const Idrefs& idrefs, std::vector<std::string> terms)
{
  std::vector<JQBookmarkCollection::Record> records;
  const auto database = database_.lock();
  const auto account = accountId();
  if (database && account)
    for (const auto& row : database->query("SELECT id, spine, \"offset\", page_label, marked_at FROM bookmark "
                                           "WHERE account_id = ? AND book_id = ? AND kind = ? "
                                           "ORDER BY spine, \"offset\", id",
                                           {*account, bookId, std::int64_t{kind}}))
      records.push_back({static_cast<std::int32_t>(integer(row[0])), locationOf(bookId, idrefs, integer(row[1]), integer(row[2])),
                         text(row[3]), Date(real(row[4]))});
  return std::make_shared<JQBookmarkCollection>(bookId, kind, std::move(records), weak_from_this(), std::move(terms));
}

bool AnnotationStore::addBookmark(const JQBookLocation& location, std::int32_t kind, const std::string& pageLabel,
                                  std::optional<std::pair<std::int64_t, std::int64_t>> layoutPage)
{
  assertMainThread("Book::addUserBookmark");
  const auto database = database_.lock();
  const auto account = accountId();
  if (!database || !account || location.isEmpty() || kind < user || kind > note)
    return false;
  bool added = false;
  const auto what = kind == automatic ? "The reading position could not be saved." : "The bookmark could not be saved.";
  const bool kept = StoreWrites::attempt(what, [&] {
    database->transaction([&] { added = insertBookmark(*database, *account, location, kind, pageLabel, layoutPage); });
  });
  if (!kept)
    return false;
  if (added)
    republish(location.bookId(), kind);
  return added;
}

bool AnnotationStore::insertBookmark(LexivaneDatabase& database, const std::string& account,
                                     const JQBookLocation& location, std::int32_t kind, const std::string& pageLabel,
                                     std::optional<std::pair<std::int64_t, std::int64_t>> layoutPage)
{
  const std::vector<Value> where = {account, location.bookId(), std::int64_t{kind}};
  if (kind == user) {
    for (const auto& row : database.query(
             "SELECT spine, \"offset\", page_label FROM bookmark WHERE account_id = ? AND book_id = ? AND kind = ?",
             where)) {
      const auto offset = integer(row[1]);
      const bool onLayoutPage = layoutPage ? offset >= layoutPage->first && offset < layoutPage->second
                                           : offset / charactersPerPage == location.offset() / charactersPerPage;
      const bool samePage = pageLabel.empty()
                                ? text(row[2]).empty() && integer(row[0]) == location.spineIndex() && onLayoutPage
                                : text(row[2]) == pageLabel;
      if (samePage)
        return false;
    }
  } else if (kind == automatic) {
    database.execute("DELETE FROM bookmark WHERE account_id = ? AND book_id = ? AND kind = ?", where);
  }
  database.execute("INSERT INTO bookmark (account_id, book_id, kind, spine, \"offset\", page_label, marked_at) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {account, location.bookId(), std::int64_t{kind}, std::int64_t{location.spineIndex()},
                    location.offset(), pageLabel, clock_().timeIntervalSince1970()});
  return true;
}

std::optional<JQBookLocation> AnnotationStore::lastPosition(const std::string& bookId, const Idrefs& idrefs)
{
  const auto found = bookmarks(bookId, automatic, idrefs, {});
  const auto tokens = found->tokens();
  if (tokens.empty())
    return std::nullopt;
  return found->getBookLocation(tokens.back());
}

bool AnnotationStore::deleteBookmark(const std::string& bookId, std::int32_t id)
{
  const auto database = database_.lock();
  const auto account = accountId();
  if (!database || !account)
    return false;
  const auto kind = database->queryValue("SELECT kind FROM bookmark WHERE id = ? AND account_id = ? AND book_id = ?",
                                         {std::int64_t{id}, *account, bookId});
  if (!kind)
    return false;
  if (!StoreWrites::attempt("The bookmark could not be deleted.",
                            [&] { database->execute("DELETE FROM bookmark WHERE id = ?", {std::int64_t{id}}); }))
    return false;
  republish(bookId, static_cast<std::int32_t>(integer(*kind)));
  return true;
}
