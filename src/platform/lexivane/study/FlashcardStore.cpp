#include "platform/lexivane/study/FlashcardStore.h"

#include "platform/foundation/UUID.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <regex>
#include <string_view>
#include <unordered_map>

namespace {

using Value = LexivaneDatabase::Value;

const std::string& text(const Value& value)
{
  static const std::string empty;
  const auto* found = std::get_if<std::string>(&value);
  return found ? *found : empty;
}

std::int64_t integer(const Value& value)
{
  if (const auto* number = std::get_if<std::int64_t>(&value))
    return *number;
  if (const auto* real = std::get_if<double>(&value))
    return static_cast<std::int64_t>(*real);
  return 0;
}

double real(const Value& value)
{
  if (const auto* number = std::get_if<double>(&value))
    return *number;
  return static_cast<double>(integer(value));
}

// Texts may come from anywhere (a selection, a caption); bytes that are not UTF-8 are
// replaced rather than refused, so that writing the JSON never fails.
std::string json(const nlohmann::json& value)
{
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string metadataJson(const std::map<std::int32_t, std::string>& metadata)
{
  if (metadata.empty())
    return "";
  auto object = nlohmann::json::object();
  for (const auto& [key, value] : metadata)
    object[std::to_string(key)] = value;
  return json(object);
}

std::map<std::int32_t, std::string> contentMetadata(std::string_view stored)
{
  std::map<std::int32_t, std::string> metadata;
  if (stored.empty())
    return metadata;
  const auto object = nlohmann::json::parse(stored, nullptr, false);
  if (!object.is_object())
    return metadata;
  for (const auto& [key, value] : object.items()) {
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (value.is_string() && error == std::errc() && end == key.data() + key.size())
      metadata[number] = value.get<std::string>();
  }
  return metadata;
}

std::map<std::string, std::string> deckMetadata(const std::string& stored)
{
  std::map<std::string, std::string> metadata;
  const auto object = nlohmann::json::parse(stored, nullptr, false);
  if (!object.is_object())
    return metadata;
  for (const auto& [key, value] : object.items())
    if (value.is_string())
      metadata[key] = value.get<std::string>();
  return metadata;
}

// Finds a card by a text read in place, without making a string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const char* kindName(std::int32_t kind)
{
  return kind == JQFlashcardContentRecord::imageKind ? "image" : "text";
}

std::int32_t kindOf(std::string_view name)
{
  return name == "image" ? JQFlashcardContentRecord::imageKind : JQFlashcardContentRecord::textKind;
}

// An image side names an image of the deck's book by its path in the book, which the
// book alone serves (Book::getImage refuses any other). A path that could not be one (an
// address, an absolute path, one that climbs out) is refused here already.
void checkSide(const JQFlashcardContentRecord& side)
{
  if (side.kind != JQFlashcardContentRecord::textKind && side.kind != JQFlashcardContentRecord::imageKind)
    throw LexivaneError::invalidArgument("A card side is a text (0) or an image (1), not " + std::to_string(side.kind));
  if (side.kind == JQFlashcardContentRecord::textKind)
    return;
  static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
  const auto& path = side.value;
  const bool control = std::ranges::any_of(path, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  const bool climbs = path == ".." || path.starts_with("../") || path.ends_with("/..") ||
                      path.find("/../") != std::string::npos;
  if (path.empty() || control || climbs || path.front() == '/' || path.find('\\') != std::string::npos ||
      std::regex_search(path, scheme))
    throw LexivaneError::invalidArgument("An image side must name an image of the book by its path in the book");
}

} // namespace

struct FlashcardStore::DeckRow {
  std::string uuid;
  std::string title;
  double createdAt = 0;
  std::string metadataJson;
};

FlashcardStore::FlashcardStore(LexivaneDatabase& database, std::string accountId)
    : database_(database), accountId_(std::move(accountId))
{
}

std::optional<FlashcardStore::DeckRow> FlashcardStore::findDeck(const std::string& uuid)
{
  const auto rows = database_.query(
      "SELECT uuid, title, created_at, metadata_json FROM flashcard_deck WHERE uuid = ? AND account_id = ?",
      {uuid, accountId_});
  if (rows.empty())
    return std::nullopt;
  return DeckRow{text(rows[0][0]), text(rows[0][1]), real(rows[0][2]), text(rows[0][3])};
}

FlashcardStore::DeckRow FlashcardStore::requireDeck(const std::string& uuid)
{
  auto row = findDeck(uuid);
  if (!row)
    throw LexivaneError::notFound("No flashcard deck " + uuid);
  return std::move(*row);
}

std::string FlashcardStore::requireCardDeck(const std::string& cardUuid)
{
  const auto deck = database_.queryValue("SELECT card.deck_uuid FROM flashcard_card AS card JOIN flashcard_deck AS deck "
                                         "ON deck.uuid = card.deck_uuid WHERE card.uuid = ? AND deck.account_id = ?",
                                         {cardUuid, accountId_});
  if (!deck)
    throw LexivaneError::notFound("No flashcard " + cardUuid);
  return text(*deck);
}

std::vector<JQFlashcardDeckRecord> FlashcardStore::decks(const std::optional<std::string>& bookId)
{
  std::vector<JQFlashcardDeckRecord> list;
  for (const auto& row : database_.query("SELECT uuid, title, created_at, metadata_json FROM flashcard_deck "
                                         "WHERE account_id = ? ORDER BY created_at, rowid",
                                         {accountId_})) {
    DeckRow deck{text(row[0]), text(row[1]), real(row[2]), text(row[3])};
    auto record = this->record(deck, false);
    const auto isbn = record.metadata.find("isbn");
    if (!bookId || (isbn != record.metadata.end() && isbn->second == *bookId))
      list.push_back(std::move(record));
  }
  return list;
}

JQFlashcardDeckRecord FlashcardStore::deck(const std::string& uuid)
{
  return record(requireDeck(uuid), true);
}

// Cards come in display order from their index.
JQFlashcardDeckRecord FlashcardStore::record(const DeckRow& row, bool withCards)
{
  JQFlashcardDeckRecord deck;
  deck.uuid = row.uuid;
  deck.title = row.title;
  deck.createdAt = Date(row.createdAt);
  deck.metadata = deckMetadata(row.metadataJson);

  // Rows are read in place: a deck of thousands of cards with their marks is one large
  // read, and building a value for every column of every row cost more than the rest.
  std::vector<JQFlashcardCardRecord> cards;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> place;
  database_.forEachRow("SELECT uuid, front_kind, front_value, front_meta_json, back_kind, back_value, "
                       "back_meta_json, (SELECT count(*) FROM flashcard_mark WHERE card_uuid = flashcard_card.uuid) "
                       "FROM flashcard_card WHERE deck_uuid = ? ORDER BY position",
                       {row.uuid}, [&](const LexivaneDatabase::RowView& card) {
                         JQFlashcardCardRecord record;
                         record.uuid = card.text(0);
                         record.deckUuid = row.uuid;
                         if (withCards) {
                           record.front = {kindOf(card.text(1)), std::string(card.text(2)),
                                           contentMetadata(card.text(3))};
                           record.back = {kindOf(card.text(4)), std::string(card.text(5)),
                                          contentMetadata(card.text(6))};
                         }
                         record.proficiencies.reserve(static_cast<std::size_t>(card.integer(7)));
                         place.emplace(record.uuid, cards.size());
                         cards.push_back(std::move(record));
                       });
  // Each mark goes straight into its card, which has room for all of its marks (counted
  // from the card index above): gathering them in one list first and sorting it moved
  // every mark through fresh memory more than once, which cost more than reading them.
  // The deck index delivers the marks in the order they were given; each card's few
  // marks are then put newest first and, of marks given at the same moment, the
  // later-given first (reversed, then a stable insertion sort by time, usually with
  // nothing to move). Sorting by SQL instead would sort every mark of the deck.
  database_.forEachRow("SELECT card_uuid, uuid, level, marked_at FROM flashcard_mark WHERE deck_uuid = ? "
                       "ORDER BY rowid",
                       {row.uuid}, [&](const LexivaneDatabase::RowView& mark) {
                         const auto found = place.find(mark.text(0));
                         if (found == place.end())
                           return;
                         auto& card = cards[found->second];
                         card.proficiencies.emplace_back(std::string(mark.text(1)), row.uuid, card.uuid,
                                                         static_cast<std::int32_t>(mark.integer(2)),
                                                         Date(mark.real(3)));
                       });
  for (auto& card : cards) {
    auto& marks = card.proficiencies;
    std::ranges::reverse(marks);
    for (std::size_t next = 1; next < marks.size(); ++next) {
      if (!(marks[next].markedDate > marks[next - 1].markedDate))
        continue;
      auto moving = std::move(marks[next]);
      auto at = next;
      for (; at > 0 && moving.markedDate > marks[at - 1].markedDate; --at)
        marks[at] = std::move(marks[at - 1]);
      marks[at] = std::move(moving);
    }
  }
  deck.latestProficiencies.reserve(cards.size());
  for (const auto& card : cards)
    if (!card.proficiencies.empty())
      deck.latestProficiencies.push_back(card.proficiencies.front());
  deck.cardCount = static_cast<std::int32_t>(cards.size());
  if (withCards)
    deck.cards = std::move(cards);
  return deck;
}

JQFlashcardDeckRecord FlashcardStore::addDeck(const std::string& title, const std::string& bookId, Date now)
{
  if (title.empty())
    throw LexivaneError::invalidArgument("A flashcard deck needs a title");
  const auto uuid = UUID().uuidString();
  database_.execute("INSERT INTO flashcard_deck (uuid, account_id, title, created_at, metadata_json) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {uuid, accountId_, title, now.timeIntervalSince1970(), json({{"isbn", bookId}})});
  return deck(uuid);
}

JQFlashcardDeckRecord FlashcardStore::renameDeck(const std::string& uuid, const std::string& title)
{
  if (title.empty())
    throw LexivaneError::invalidArgument("A flashcard deck needs a title");
  requireDeck(uuid);
  database_.execute("UPDATE flashcard_deck SET title = ? WHERE uuid = ?", {title, uuid});
  return deck(uuid);
}

void FlashcardStore::removeDeck(const std::string& uuid)
{
  requireDeck(uuid);
  // Cards and marks go with their deck (foreign keys cascade).
  database_.execute("DELETE FROM flashcard_deck WHERE uuid = ?", {uuid});
}

void FlashcardStore::insertCard(const std::string& uuid, const std::string& deckUuid,
                                const JQFlashcardContentRecord& front, const JQFlashcardContentRecord& back, Date now,
                                Place place)
{
  // Seeded cards keep their listed order; a card the user adds goes in front of all.
  const std::string position = place == Place::first
                                   ? "(SELECT coalesce(min(position) - 1, 0) FROM flashcard_card WHERE deck_uuid = ?2)"
                                   : "(SELECT coalesce(max(position) + 1, 0) FROM flashcard_card WHERE deck_uuid = ?2)";
  database_.execute(
      "INSERT INTO flashcard_card (uuid, deck_uuid, position, front_kind, front_value, front_meta_json, back_kind, "
      "back_value, back_meta_json, updated_at) VALUES (?1, ?2, " +
          position + ", ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
      {uuid, deckUuid, std::string(kindName(front.kind)), front.value, metadataJson(front.metadata),
       std::string(kindName(back.kind)), back.value, metadataJson(back.metadata), now.timeIntervalSince1970()});
}

JQFlashcardCardRecord FlashcardStore::addCard(const std::string& deckUuid, const JQFlashcardContentRecord& front,
                                              const JQFlashcardContentRecord& back, Date now)
{
  checkSide(front);
  checkSide(back);
  requireDeck(deckUuid);
  const auto uuid = UUID().uuidString();
  insertCard(uuid, deckUuid, front, back, now, Place::first);
  return card(uuid);
}

JQFlashcardCardRecord FlashcardStore::updateCard(const std::string& uuid, const JQFlashcardContentRecord& front,
                                                 const JQFlashcardContentRecord& back, Date now)
{
  checkSide(front);
  checkSide(back);
  requireCardDeck(uuid);
  database_.execute("UPDATE flashcard_card SET front_kind = ?, front_value = ?, front_meta_json = ?, back_kind = ?, "
                    "back_value = ?, back_meta_json = ?, updated_at = ? WHERE uuid = ?",
                    {std::string(kindName(front.kind)), front.value, metadataJson(front.metadata),
                     std::string(kindName(back.kind)), back.value, metadataJson(back.metadata),
                     now.timeIntervalSince1970(), uuid});
  return card(uuid);
}

void FlashcardStore::removeCard(const std::string& uuid)
{
  requireCardDeck(uuid);
  database_.execute("DELETE FROM flashcard_card WHERE uuid = ?", {uuid});
}

JQFlashcardCardRecord FlashcardStore::card(const std::string& uuid)
{
  const auto rows = database_.query("SELECT deck_uuid, front_kind, front_value, front_meta_json, back_kind, back_value, "
                                    "back_meta_json FROM flashcard_card WHERE uuid = ?",
                                    {uuid});
  if (rows.empty())
    throw LexivaneError::notFound("No flashcard " + uuid);
  const auto& row = rows[0];
  JQFlashcardCardRecord record{uuid,
                               text(row[0]),
                               {kindOf(text(row[1])), text(row[2]), contentMetadata(text(row[3]))},
                               {kindOf(text(row[4])), text(row[5]), contentMetadata(text(row[6]))},
                               {}};
  for (const auto& mark : database_.query("SELECT uuid, level, marked_at FROM flashcard_mark WHERE card_uuid = ? "
                                          "ORDER BY marked_at DESC, rowid DESC",
                                          {uuid}))
    record.proficiencies.emplace_back(text(mark[0]), record.deckUuid, uuid, static_cast<std::int32_t>(integer(mark[1])),
                                      Date(real(mark[2])));
  return record;
}

JQFlashcardProficiencyRecord FlashcardStore::addMark(const std::string& cardUuid, std::int32_t level, Date now)
{
  const auto deckUuid = requireCardDeck(cardUuid);
  JQFlashcardProficiencyRecord mark(UUID().uuidString(), deckUuid, cardUuid, level, now);
  database_.execute("INSERT INTO flashcard_mark (uuid, deck_uuid, card_uuid, level, marked_at) VALUES (?, ?, ?, ?, ?)",
                    {mark.uuid, deckUuid, cardUuid, std::int64_t{level}, now.timeIntervalSince1970()});
  return mark;
}

void FlashcardStore::seed(const std::vector<RemoteAccount::FlashcardDeck>& decks, Date now)
{
  for (const auto& deck : decks) {
    if (deck.title.empty())
      continue;
    const auto uuid = UUID().uuidString();
    database_.execute("INSERT INTO flashcard_deck (uuid, account_id, title, created_at, metadata_json) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {uuid, accountId_, deck.title, now.timeIntervalSince1970(), json({{"isbn", deck.isbn}})});
    for (const auto& card : deck.cards)
      insertCard(UUID().uuidString(), uuid, {JQFlashcardContentRecord::textKind, card.front},
                 {JQFlashcardContentRecord::textKind, card.back}, now, Place::last);
  }
}
