#include "platform/lexivane/study/LexivaneAskwynService.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/study/JQAskwynEnrichmentCollection.h"
#include "platform/lexivane/study/JQAskwynEnrichmentStatusCollection.h"
#include "platform/lexivane/study/JQAskwynManifest.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynEnrichmentStatus.h"
#include "platform/lexivane/study/JQTaskCallbackForAskwynManifest.h"
#include "platform/lexivane/base/JQTaskDelegateForString.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/remote/NetworkMonitor.h"
#include "platform/lexivane/remote/RemoteService.h"
#include "platform/lexivane/base/TaskCallback.h"
#include "platform/logging/OSLog.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using ManifestPointer = std::shared_ptr<JQAskwynManifest>;
using StatusPointer = std::shared_ptr<JQAskwynEnrichmentStatusCollection>;

// Set id -> state of the account's sets of a book.
std::map<std::string, int> storedStates(LexivaneDatabase& database, const std::string& accountId,
                                        const std::string& bookId)
{
  std::map<std::string, int> states;
  for (const auto& row : database.query(
           "SELECT enrichment_id, state FROM askwyn_state WHERE account_id = ? AND book_id = ?", {accountId, bookId}))
    if (const auto* id = std::get_if<std::string>(&row[0]))
      if (const auto* state = std::get_if<std::int64_t>(&row[1]))
        states[*id] = static_cast<int>(*state);
  return states;
}

const char* domainName(const LexivaneError& error)
{
  if (error.kind() != LexivaneError::Kind::taskFailed)
    return "lexivane";
  switch (error.domain()) {
  case JQTaskErrorDomainEnum::network:
    return "network";
  case JQTaskErrorDomainEnum::storage:
    return "storage";
  case JQTaskErrorDomainEnum::content:
    return "content";
  case JQTaskErrorDomainEnum::authentication:
    return "authentication";
  case JQTaskErrorDomainEnum::service:
    return "service";
  case JQTaskErrorDomainEnum::none:
    break;
  }
  return "none";
}

template <class Callback, class T>
void deliverStatus(const std::shared_ptr<Callback>& callback, TaskCallbackOutcome<std::shared_ptr<T>> outcome)
{
  using Status = typename Callback::Status;
  if (!callback)
    return;
  if (outcome.value) {
    auto value = std::move(*outcome.value);
    callback->call(Status{typename Status::Success{value ? std::optional(std::move(value)) : std::nullopt}});
  } else if (outcome.error) {
    os_log(OSLogType::error, lexivaneLog(), "A study-question call failed: %s", outcome.error->message());
    callback->call(
        Status{typename Status::Failure{taskStatusCode(*outcome.error), outcome.error->message()}});
  } else
    callback->call(Status{typename Status::Other{}});
}

void deliverText(const std::shared_ptr<JQTaskDelegateForString>& delegate, TaskCallbackOutcome<std::string> outcome)
{
  if (!delegate)
    return;
  if (outcome.value)
    delegate->onComplete(*outcome.value, JQTaskError());
  else if (outcome.error) {
    os_log(OSLogType::error, lexivaneLog(), "A study-question page failed: %s", outcome.error->message());
    delegate->onComplete("", JQTaskError(taskStatusCode(*outcome.error), outcome.error->message(),
                                         domainName(*outcome.error)));
  } else
    delegate->onComplete("", JQTaskError(-999, "The request was cancelled.", "cancelled"));
}

LexivaneError notFound(std::string message)
{
  return LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 404, std::move(message));
}

} // namespace

LexivaneAskwynService::LexivaneAskwynService(Settings settings) : settings_(std::move(settings)) {}

template <class T>
Task<T> LexivaneAskwynService::answer(std::shared_ptr<LexivaneAskwynService> self, Work<T> work)
{
  auto wait = Task<>::sleep(self->settings_.remote->latencySeconds());
  co_await wait;
  if (!NetworkMonitor::shared().isOnline())
    throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::network, 503,
                                    "The study-question service cannot be reached while offline");
  const auto accounts = self->settings_.accounts.lock();
  const auto* account = accounts ? accounts->account() : nullptr;
  if (!account || account->id != self->settings_.accountId)
    throw LexivaneError::notSignedIn();
  const auto database = self->settings_.database.lock();
  if (!database)
    throw LexivaneError::storageFailure("The session has been shut down.");
  co_return work(*database);
}

template <class T>
std::function<Task<T>()> LexivaneAskwynService::deferred(const char* member, Work<T> work)
{
  assertMainThread(member);
  return [self = shared_from_this(), work = std::move(work)] { return answer<T>(self, work); };
}

Task<bool> LexivaneAskwynService::isAskwynEnabled(JQBrandKeyEnum brand)
{
  return deferred<bool>("AskwynService::isAskwynEnabled", [self = shared_from_this(), brand](LexivaneDatabase&) {
    const auto brands = self->settings_.remote->askwynEnabledBrands();
    const auto accounts = self->settings_.accounts.lock();
    const auto* account = accounts ? accounts->account() : nullptr;
    return account && account->askwynEnabled && std::ranges::find(brands, static_cast<int>(brand)) != brands.end();
  })();
}

AskwynService::Token LexivaneAskwynService::getManifest(const std::string& bookId,
                                                        std::shared_ptr<JQTaskCallbackForAskwynManifest> delegate)
{
  auto work = [remote = settings_.remote, bookId](LexivaneDatabase&) -> ManifestPointer {
    const auto askwyn = remote->askwyn(bookId);
    if (!askwyn)
      return nullptr;
    if (askwyn->disabledByPublisher)
      throw LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 403, "Disabled by publisher");
    if (askwyn->sets.empty())
      return nullptr;
    std::vector<JQAskwynEnrichmentCollection::Set> sets;
    for (const auto& set : askwyn->sets)
      sets.push_back({set.id, set.type, set.subType, set.contentsCount, set.location});
    return std::make_shared<JQAskwynManifest>(bookId, askwyn->version, askwyn->createdAt,
                                              std::make_shared<const JQAskwynEnrichmentCollection>(std::move(sets)));
  };
  return startTaskCallback<ManifestPointer>(deferred<ManifestPointer>("AskwynService::getManifest", std::move(work)),
                                            [delegate](TaskCallbackOutcome<ManifestPointer> outcome) {
                                              deliverStatus(delegate, std::move(outcome));
                                            });
}

AskwynService::Token LexivaneAskwynService::getEnrichmentStatus(
    const std::shared_ptr<JQAskwynManifest>& manifest, const std::vector<JQAskwynEnrichmentToken>& tokens,
    std::shared_ptr<JQTaskCallbackForAskwynEnrichmentStatus> delegate)
{
  auto work = [accountId = settings_.accountId, manifest, tokens](LexivaneDatabase& database) -> StatusPointer {
    if (!manifest)
      throw LexivaneError::invalidArgument("The states of question sets need the book's manifest");
    const auto stored = storedStates(database, accountId, manifest->bookId());
    const auto& sets = manifest->getEnrichments();
    std::map<std::int32_t, std::int32_t> states;
    for (const auto& token : tokens.empty() && sets ? sets->tokens() : tokens) {
      const auto id = sets ? sets->getId(token) : std::string();
      const auto found = stored.find(id);
      if (!id.empty() && found != stored.end())
        states[token.id] = found->second;
    }
    return std::make_shared<JQAskwynEnrichmentStatusCollection>(std::move(states));
  };
  return startTaskCallback<StatusPointer>(
      deferred<StatusPointer>("AskwynService::getEnrichmentStatus", std::move(work)),
      [delegate](TaskCallbackOutcome<StatusPointer> outcome) { deliverStatus(delegate, std::move(outcome)); });
}

AskwynService::Token LexivaneAskwynService::getContentURL(const std::string& bookId, const std::string& enrichmentId,
                                                          std::shared_ptr<JQTaskDelegateForString> delegate)
{
  auto work = [accountId = settings_.accountId, remote = settings_.remote, bookId,
               enrichmentId](LexivaneDatabase& database) -> std::string {
    const auto address = remote->askwynPageAddress(bookId, enrichmentId);
    if (!address)
      throw notFound("No question set " + enrichmentId + " for this book");
    database.execute("INSERT INTO askwyn_state (account_id, book_id, enrichment_id, state) VALUES (?1, ?2, ?3, 1) "
                     "ON CONFLICT (account_id, book_id, enrichment_id) DO UPDATE SET state = 1 WHERE state = 0",
                     {accountId, bookId, enrichmentId});
    return *address;
  };
  return startTaskCallback<std::string>(
      deferred<std::string>("AskwynService::getContentURL", std::move(work)),
      [delegate](TaskCallbackOutcome<std::string> outcome) { deliverText(delegate, std::move(outcome)); });
}

AskwynService::Token LexivaneAskwynService::getProgressListUrl(const std::string& bookId,
                                                               std::shared_ptr<JQTaskDelegateForString> delegate)
{
  auto work = [accountId = settings_.accountId, remote = settings_.remote,
               bookId](LexivaneDatabase& database) -> std::string {
    const auto address = remote->askwynProgressAddress(bookId, storedStates(database, accountId, bookId));
    if (!address)
      throw notFound("No progress page for this book");
    return *address;
  };
  return startTaskCallback<std::string>(
      deferred<std::string>("AskwynService::getProgressListUrl", std::move(work)),
      [delegate](TaskCallbackOutcome<std::string> outcome) { deliverText(delegate, std::move(outcome)); });
}
