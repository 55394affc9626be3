#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/study/JQFlashcardCardRecord.h"
#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/lexivane/study/JQFlashcardDeckRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class JQTaskCallbackForFlashcardDeck;
class JQTaskCallbackForFlashcardDeckList;
class JQTaskCallbackForFlashcardProficiency;
class JQTaskCancellationToken;

// The signed-in account's flashcard decks, their cards and the marks given to them.
// Every answer comes after the service's latency, on a later turn of the main queue;
// callback-style members call back once and return a token that cancels them.
class Flashcards {
public:
  using Token = std::shared_ptr<JQTaskCancellationToken>;

  virtual ~Flashcards() = default;

  // The decks of the book named by parameters["isbn"] (every deck when there is none),
  // in creation order, without their cards; an error with an empty list when the
  // service fails.
  virtual Token getDeckList(const std::map<std::string, std::string>& parameters,
                            std::shared_ptr<JQTaskCallbackForFlashcardDeckList> delegate) = 0;
  // The deck with its cards in display order; notFound for an unknown deck.
  virtual Task<JQFlashcardDeckRecord> getDeck(std::string uuid) = 0;
  // The same; an error without a deck for an unknown one.
  virtual Token getDeck(const std::string& uuid, std::shared_ptr<JQTaskCallbackForFlashcardDeck> delegate) = 0;
  // A new empty deck of the book `zpid`; invalidArgument for an empty title.
  virtual Task<JQFlashcardDeckRecord> addDeck(std::string title, std::string zpid) = 0;
  virtual Task<JQFlashcardDeckRecord> updateDeck(std::string uuid, std::string title) = 0;
  // Removes the deck with its cards and marks; answers its uuid.
  virtual Task<std::string> removeDeck(std::string uuid) = 0;
  // A new card in front of the deck's others (a deck lists the cards added to it newest
  // first, then its seeded cards in their listed order).
  virtual Task<JQFlashcardCardRecord> addCard(std::string deckUuid, JQFlashcardContentRecord front,
                                              JQFlashcardContentRecord back) = 0;
  // Replaces both sides; the card keeps its uuid, place and marks.
  virtual Task<JQFlashcardCardRecord> updateCard(std::string uuid, JQFlashcardContentRecord front,
                                                 JQFlashcardContentRecord back) = 0;
  // Removes the card with its marks; answers its uuid.
  virtual Task<std::string> removeCard(std::string uuid) = 0;
  // Gives the card a mark of `level` now; the stored mark is the result.
  virtual Token addProficiency(const std::string& cardUuid, std::int32_t level,
                               std::shared_ptr<JQTaskCallbackForFlashcardProficiency> delegate) = 0;
};
