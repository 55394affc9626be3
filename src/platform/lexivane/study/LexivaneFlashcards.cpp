#include "platform/lexivane/study/LexivaneFlashcards.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/study/FlashcardStore.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeck.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardDeckList.h"
#include "platform/lexivane/study/JQTaskCallbackForFlashcardProficiency.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/base/TaskCallback.h"
#include "platform/logging/OSLog.h"

#include <string_view>
#include <utility>

namespace {

// Hands a callback outcome to a callback object as its status; an error carries
// `onError` as its partial result.
template <class Callback, class T>
void deliver(const std::shared_ptr<Callback>& callback, TaskCallbackOutcome<T> outcome, std::optional<T> onError)
{
  using Status = typename Callback::Status;
  if (!callback)
    return;
  if (outcome.value)
    callback->call(Status{typename Status::Result{std::move(*outcome.value)}});
  else if (outcome.error) {
    os_log(OSLogType::error, lexivaneLog(), "A flashcard call failed: %s", outcome.error->message());
    callback->call(Status{typename Status::Error{outcome.error->message(),
                                                 taskStatusCode(*outcome.error), std::move(onError)}});
  } else
    callback->call(Status{typename Status::Cancelled{}});
}

} // namespace

LexivaneFlashcards::LexivaneFlashcards(Settings settings) : settings_(std::move(settings)) {}

template <class T>
Task<T> LexivaneFlashcards::answer(std::shared_ptr<LexivaneFlashcards> self, std::optional<std::string> failure,
                                   Work<T> work)
{
  auto wait = Task<>::sleep(self->settings_.remote->latencySeconds());
  co_await wait;
  if (failure)
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 500, *failure);
  const auto accounts = self->settings_.accounts.lock();
  const auto* account = accounts ? accounts->account() : nullptr;
  if (!account || account->id != self->settings_.accountId)
    throw LexivaneError::notSignedIn();
  const auto database = self->settings_.database.lock();
  if (!database)
    throw LexivaneError::storageFailure("The session has been shut down.");
  FlashcardStore store(*database, self->settings_.accountId);
  std::optional<T> result;
  database->transaction([&] { result.emplace(work(store, self->settings_.clock())); });
  co_return std::move(*result);
}

// The failure is taken when the call is made, so that it belongs to this call. The task
// starts when the returned function is called: inside the task of a callback-style
// member, so that cancelling that task wakes its wait and nothing is done.
template <class T>
std::function<Task<T>()> LexivaneFlashcards::deferred(const char* member, Work<T> work)
{
  assertMainThread(member);
  // Every member but the getters changes the store.
  const bool change = !std::string_view(member).starts_with("Flashcards::get");
  return [self = shared_from_this(), failure = settings_.remote->takeFlashcardFailure(change), work = std::move(work)] {
    return answer<T>(self, failure, work);
  };
}

template <class T>
Task<T> LexivaneFlashcards::answerLater(const char* member, Work<T> work)
{
  return deferred<T>(member, std::move(work))();
}

Flashcards::Token LexivaneFlashcards::getDeckList(const std::map<std::string, std::string>& parameters,
                                                  std::shared_ptr<JQTaskCallbackForFlashcardDeckList> delegate)
{
  using List = std::vector<JQFlashcardDeckRecord>;
  const auto isbn = parameters.find("isbn");
  std::optional<std::string> book = isbn == parameters.end() ? std::nullopt : std::optional(isbn->second);
  return startTaskCallback<List>(deferred<List>("Flashcards::getDeckList",
                                                [book](FlashcardStore& store, Date) { return store.decks(book); }),
                                 [delegate](TaskCallbackOutcome<List> outcome) {
                                   deliver(delegate, std::move(outcome), std::optional(List{}));
                                 });
}

Task<JQFlashcardDeckRecord> LexivaneFlashcards::getDeck(std::string uuid)
{
  return answerLater<JQFlashcardDeckRecord>("Flashcards::getDeck",
                                            [uuid](FlashcardStore& store, Date) { return store.deck(uuid); });
}

Flashcards::Token LexivaneFlashcards::getDeck(const std::string& uuid,
                                              std::shared_ptr<JQTaskCallbackForFlashcardDeck> delegate)
{
  return startTaskCallback<JQFlashcardDeckRecord>(
      deferred<JQFlashcardDeckRecord>("Flashcards::getDeck",
                                      [uuid](FlashcardStore& store, Date) { return store.deck(uuid); }),
      [delegate](TaskCallbackOutcome<JQFlashcardDeckRecord> outcome) {
        deliver(delegate, std::move(outcome), std::optional<JQFlashcardDeckRecord>());
      });
}

Task<JQFlashcardDeckRecord> LexivaneFlashcards::addDeck(std::string title, std::string zpid)
{
  return answerLater<JQFlashcardDeckRecord>("Flashcards::addDeck", [title, zpid](FlashcardStore& store, Date now) {
    return store.addDeck(title, zpid, now);
  });
}

Task<JQFlashcardDeckRecord> LexivaneFlashcards::updateDeck(std::string uuid, std::string title)
{
  return answerLater<JQFlashcardDeckRecord>(
      "Flashcards::updateDeck", [uuid, title](FlashcardStore& store, Date) { return store.renameDeck(uuid, title); });
}

Task<std::string> LexivaneFlashcards::removeDeck(std::string uuid)
{
  return answerLater<std::string>("Flashcards::removeDeck", [uuid](FlashcardStore& store, Date) {
    store.removeDeck(uuid);
    return uuid;
  });
}

Task<JQFlashcardCardRecord> LexivaneFlashcards::addCard(std::string deckUuid, JQFlashcardContentRecord front,
                                                        JQFlashcardContentRecord back)
{
  return answerLater<JQFlashcardCardRecord>("Flashcards::addCard",
                                            [deckUuid, front, back](FlashcardStore& store, Date now) {
                                              return store.addCard(deckUuid, front, back, now);
                                            });
}

Task<JQFlashcardCardRecord> LexivaneFlashcards::updateCard(std::string uuid, JQFlashcardContentRecord front,
                                                           JQFlashcardContentRecord back)
{
  return answerLater<JQFlashcardCardRecord>("Flashcards::updateCard",
                                            [uuid, front, back](FlashcardStore& store, Date now) {
                                              return store.updateCard(uuid, front, back, now);
                                            });
}

Task<std::string> LexivaneFlashcards::removeCard(std::string uuid)
{
  return answerLater<std::string>("Flashcards::removeCard", [uuid](FlashcardStore& store, Date) {
    store.removeCard(uuid);
    return uuid;
  });
}

Flashcards::Token LexivaneFlashcards::addProficiency(const std::string& cardUuid, std::int32_t level,
                                                     std::shared_ptr<JQTaskCallbackForFlashcardProficiency> delegate)
{
  using Mark = JQFlashcardProficiencyRecord;
  return startTaskCallback<Mark>(deferred<Mark>("Flashcards::addProficiency",
                                                [cardUuid, level](FlashcardStore& store, Date now) {
                                                  return store.addMark(cardUuid, level, now);
                                                }),
                                 [delegate](TaskCallbackOutcome<Mark> outcome) {
                                   deliver(delegate, std::move(outcome), std::optional<Mark>());
                                 });
}
