#pragma once

// A flashcards service that answers at once: `deck` is every deck asked for, a card
// added or updated is stored into it, and deck lists are delivered by the bench itself.
#include "platform/lexivane/study/Flashcards.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

class ReadyFlashcards : public Flashcards {
public:
  Token getDeckList(const std::map<std::string, std::string>&, std::shared_ptr<JQTaskCallbackForFlashcardDeckList>) override
  {
    return nullptr;
  }
  Task<JQFlashcardDeckRecord> getDeck(std::string) override { co_return deck; }
  Token getDeck(const std::string&, std::shared_ptr<JQTaskCallbackForFlashcardDeck>) override { return nullptr; }
  Task<JQFlashcardDeckRecord> addDeck(std::string, std::string) override { co_return deck; }
  Task<JQFlashcardDeckRecord> updateDeck(std::string, std::string) override { co_return deck; }
  Task<std::string> removeDeck(std::string uuid) override { co_return uuid; }
  Task<JQFlashcardCardRecord> addCard(std::string deckUuid, JQFlashcardContentRecord front,
                                      JQFlashcardContentRecord back) override
  {
    JQFlashcardCardRecord card{"added-" + std::to_string(++added_), std::move(deckUuid), std::move(front),
                               std::move(back), {}};
    deck.cards.insert(deck.cards.begin(), card);
    co_return card;
  }
  Task<JQFlashcardCardRecord> updateCard(std::string uuid, JQFlashcardContentRecord front,
                                         JQFlashcardContentRecord back) override
  {
    const auto found =
        std::find_if(deck.cards.begin(), deck.cards.end(), [&](const auto& card) { return card.uuid == uuid; });
    if (found == deck.cards.end())
      co_return JQFlashcardCardRecord{};
    found->front = std::move(front);
    found->back = std::move(back);
    co_return *found;
  }
  Task<std::string> removeCard(std::string uuid) override { co_return uuid; }
  Token addProficiency(const std::string&, std::int32_t, std::shared_ptr<JQTaskCallbackForFlashcardProficiency>) override
  {
    return nullptr;
  }

  JQFlashcardDeckRecord deck;

private:
  int added_ = 0;
};
