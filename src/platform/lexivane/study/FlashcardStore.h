#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/study/JQFlashcardCardRecord.h"
#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"
#include "platform/lexivane/study/JQFlashcardProficiencyRecord.h"
#include "platform/lexivane/remote/RemoteAccount.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LexivaneDatabase;

// One account's flashcards in the framework's store: decks, their cards in display
// order and every mark given. Everything is scoped to the account: another account's
// deck or card is unknown here. Each write is one committed transaction. Throws
// LexivaneError: notFound for an unknown deck or card, invalidArgument for a side that
// may not be stored.
class FlashcardStore {
public:
  FlashcardStore(LexivaneDatabase& database, std::string accountId);

  // The account's decks in creation order, with their card counts and latest marks but
  // without cards; only the book's when `bookId` is given.
  std::vector<JQFlashcardDeckRecord> decks(const std::optional<std::string>& bookId);
  JQFlashcardDeckRecord deck(const std::string& uuid);
  JQFlashcardDeckRecord addDeck(const std::string& title, const std::string& bookId, Date now);
  JQFlashcardDeckRecord renameDeck(const std::string& uuid, const std::string& title);
  void removeDeck(const std::string& uuid);
  JQFlashcardCardRecord addCard(const std::string& deckUuid, const JQFlashcardContentRecord& front,
                                const JQFlashcardContentRecord& back, Date now);
  JQFlashcardCardRecord updateCard(const std::string& uuid, const JQFlashcardContentRecord& front,
                                   const JQFlashcardContentRecord& back, Date now);
  void removeCard(const std::string& uuid);
  JQFlashcardProficiencyRecord addMark(const std::string& cardUuid, std::int32_t level, Date now);

  // A new account's decks as the remote service describes them; run inside the
  // sign-in transaction.
  void seed(const std::vector<RemoteAccount::FlashcardDeck>& decks, Date now);

private:
  struct DeckRow;
  std::optional<DeckRow> findDeck(const std::string& uuid);
  DeckRow requireDeck(const std::string& uuid);
  std::string requireCardDeck(const std::string& cardUuid);
  JQFlashcardDeckRecord record(const DeckRow& row, bool withCards);
  JQFlashcardCardRecord card(const std::string& uuid);
  enum class Place { first, last };
  void insertCard(const std::string& uuid, const std::string& deckUuid, const JQFlashcardContentRecord& front,
                  const JQFlashcardContentRecord& back, Date now, Place place);

  LexivaneDatabase& database_;
  std::string accountId_;
};
