#pragma once

#include "platform/foundation/Task.h"
#include "platform/lexivane/study/Flashcards.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeck.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeckList.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A flashcards service whose asynchronous answers come 0.1 s (virtual) after the call;
// deck lists, callback fetches and marks wait until the test delivers them. `failNext` fails the next asynchronous
// call with that message. Writes down each call as one line.
class FakeFlashcards : public Flashcards {
public:
  using ListCallback = std::shared_ptr<JQTaskCallbackForFlashcardDeckList>;

  Token getDeckList(const std::map<std::string, std::string>& parameters, ListCallback delegate) override
  {
    const auto isbn = parameters.find("isbn");
    calls.push_back("getDeckList " + (isbn == parameters.end() ? std::string("-") : isbn->second));
    lists.push_back(std::move(delegate));
    return nullptr;
  }
  // Answers the oldest list request still waiting.
  void deliver(const JQTaskCallbackForFlashcardDeckList::Status& status)
  {
    const auto callback = lists.front();
    lists.erase(lists.begin());
    callback->call(status);
  }
  void deliver(std::vector<JQFlashcardDeckRecord> decks) { deliver({{JQTaskCallbackForFlashcardDeckList::Status::Result{std::move(decks)}}}); }

  Task<JQFlashcardDeckRecord> getDeck(std::string uuid) override
  {
    calls.push_back("getDeck " + uuid);
    co_await later();
    co_return decks.at(uuid);
  }
  // Waits until the test answers (`answerDeck`).
  Token getDeck(const std::string& uuid, std::shared_ptr<JQTaskCallbackForFlashcardDeck> delegate) override
  {
    calls.push_back("getDeck callback " + uuid);
    deckCallbacks.push_back(std::move(delegate));
    return nullptr;
  }
  // Answers the oldest deck request still waiting.
  void answerDeck(const JQTaskCallbackForFlashcardDeck::Status& status)
  {
    const auto callback = deckCallbacks.front();
    deckCallbacks.erase(deckCallbacks.begin());
    callback->call(status);
  }
  Task<JQFlashcardDeckRecord> addDeck(std::string title, std::string zpid) override
  {
    calls.push_back("addDeck " + title + " " + zpid);
    co_await later();
    JQFlashcardDeckRecord deck;
    deck.uuid = "new-deck";
    deck.title = title;
    deck.metadata = addedDeckMetadata.value_or(std::map<std::string, std::string>{{"isbn", zpid}});
    co_return deck;
  }
  Task<JQFlashcardDeckRecord> updateDeck(std::string uuid, std::string title) override
  {
    calls.push_back("updateDeck " + uuid + " " + title);
    co_await later();
    JQFlashcardDeckRecord deck;
    deck.uuid = uuid;
    deck.title = title;
    co_return deck;
  }
  Task<std::string> removeDeck(std::string uuid) override
  {
    calls.push_back("removeDeck " + uuid);
    co_await later();
    co_return uuid;
  }
  Task<JQFlashcardCardRecord> addCard(std::string deckUuid, JQFlashcardContentRecord front,
                                      JQFlashcardContentRecord back) override
  {
    calls.push_back("addCard " + deckUuid + " " + front.value + "/" + back.value);
    co_await later();
    co_return JQFlashcardCardRecord{"card-" + std::to_string(++made), deckUuid, front, back, {}};
  }
  Task<JQFlashcardCardRecord> updateCard(std::string uuid, JQFlashcardContentRecord front,
                                         JQFlashcardContentRecord back) override
  {
    calls.push_back("updateCard " + uuid + " " + front.value + "/" + back.value);
    co_await later();
    co_return JQFlashcardCardRecord{uuid, "", front, back, {}};
  }
  Task<std::string> removeCard(std::string uuid) override
  {
    calls.push_back("removeCard " + uuid);
    co_await later();
    co_return uuid;
  }
  // Waits until the test answers (`answerMark`).
  Token addProficiency(const std::string& cardUuid, std::int32_t level,
                       std::shared_ptr<JQTaskCallbackForFlashcardProficiency> delegate) override
  {
    calls.push_back("addProficiency " + cardUuid + " " + std::to_string(level));
    markCallbacks.push_back(std::move(delegate));
    return nullptr;
  }
  // Answers the oldest mark request still waiting.
  void answerMark(const JQTaskCallbackForFlashcardProficiency::Status& status)
  {
    const auto callback = markCallbacks.front();
    markCallbacks.erase(markCallbacks.begin());
    callback->call(status);
  }

  std::vector<std::string> calls;
  std::vector<ListCallback> lists;
  std::vector<std::shared_ptr<JQTaskCallbackForFlashcardDeck>> deckCallbacks;
  std::vector<std::shared_ptr<JQTaskCallbackForFlashcardProficiency>> markCallbacks;
  std::map<std::string, JQFlashcardDeckRecord> decks;
  std::optional<std::map<std::string, std::string>> addedDeckMetadata;
  std::optional<std::string> failNext;
  int made = 0;

private:
  // Suspends 0.1 s, then throws when a failure was asked for.
  Task<> later()
  {
    auto wait = Task<>::sleep(0.1);
    co_await wait;
    if (failNext) {
      const auto message = *failNext;
      failNext.reset();
      throw std::runtime_error(message);
    }
  }
};
