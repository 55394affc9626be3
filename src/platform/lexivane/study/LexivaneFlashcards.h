#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/study/Flashcards.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AccountSession;
class FlashcardStore;
class LexivaneDatabase;
class RemoteService;

// The flashcard service of one account over the framework's store. It answers only
// while that account is signed in (notSignedIn otherwise), after the remote service's
// latency; a failure the remote service injects fails the next call and changes nothing.
class LexivaneFlashcards : public Flashcards, public std::enable_shared_from_this<LexivaneFlashcards> {
public:
  struct Settings {
    std::string accountId;
    std::weak_ptr<AccountSession> accounts;
    std::weak_ptr<LexivaneDatabase> database;
    std::shared_ptr<RemoteService> remote;
    std::function<Date()> clock;
  };

  explicit LexivaneFlashcards(Settings settings);

  Token getDeckList(const std::map<std::string, std::string>& parameters,
                    std::shared_ptr<JQTaskCallbackForFlashcardDeckList> delegate) override;
  Task<JQFlashcardDeckRecord> getDeck(std::string uuid) override;
  Token getDeck(const std::string& uuid, std::shared_ptr<JQTaskCallbackForFlashcardDeck> delegate) override;
  Task<JQFlashcardDeckRecord> addDeck(std::string title, std::string zpid) override;
  Task<JQFlashcardDeckRecord> updateDeck(std::string uuid, std::string title) override;
  Task<std::string> removeDeck(std::string uuid) override;
  Task<JQFlashcardCardRecord> addCard(std::string deckUuid, JQFlashcardContentRecord front,
                                      JQFlashcardContentRecord back) override;
  Task<JQFlashcardCardRecord> updateCard(std::string uuid, JQFlashcardContentRecord front,
                                         JQFlashcardContentRecord back) override;
  Task<std::string> removeCard(std::string uuid) override;
  Token addProficiency(const std::string& cardUuid, std::int32_t level,
                       std::shared_ptr<JQTaskCallbackForFlashcardProficiency> delegate) override;

private:
  template <class T>
  using Work = std::function<T(FlashcardStore&, Date now)>;

  // Runs `work` in one transaction after the latency, or fails with `failure`.
  template <class T>
  static Task<T> answer(std::shared_ptr<LexivaneFlashcards> self, std::optional<std::string> failure, Work<T> work);
  template <class T>
  std::function<Task<T>()> deferred(const char* member, Work<T> work);
  template <class T>
  Task<T> answerLater(const char* member, Work<T> work);

  Settings settings_;
};
