#include "platform/lexivane/accounts/AccountSession.h"

#include "platform/lexivane/store/CollectionKeys.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/study/FlashcardStore.h"
#include "platform/lexivane/books/HighlighterStore.h"
#include "platform/lexivane/base/JQAppAnalytics.h"
#include "platform/lexivane/base/JQAppConfig.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/JQUserEventsMonitor.h"
#include "platform/lexivane/store/LexivaneDatabase.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/base/LexivaneLog.h"
#include "platform/lexivane/base/LexivaneNotifications.h"
#include "platform/logging/OSLog.h"

#include <utility>

namespace {

LexivaneError invalidToken()
{
  return LexivaneError::taskFailed(JQTaskErrorDomainEnum::authentication, 401, "Invalid or expired sign-in token");
}

LexivaneError anotherAccount()
{
  return LexivaneError::taskFailed(JQTaskErrorDomainEnum::authentication, 409, "Another account is signed in");
}

void report(const ProgressHandler& progress, const ProgressEvent& event)
{
  if (progress)
    progress(event);
}

std::string collectionKey(const RemoteAccount& account, const RemoteAccount::Collection& collection)
{
  return CollectionKeys::key(account.id, collection.id);
}

} // namespace

AccountSession::AccountSession(std::weak_ptr<LexivaneDatabase> database, std::shared_ptr<RemoteService> remote,
                               std::shared_ptr<JQAppConfig> config, std::shared_ptr<HighlighterStore> highlighters,
                               std::function<Date()> clock)
    : database_(std::move(database)), remote_(std::move(remote)), config_(std::move(config)),
      highlighters_(std::move(highlighters)), clock_(std::move(clock))
{
}

void AccountSession::restore()
{
  auto database = openDatabase();
  const auto stored = database->queryValue("SELECT account_id FROM session_state WHERE id = 1");
  const auto* id = stored ? std::get_if<std::string>(&*stored) : nullptr;
  auto account = id ? remote_->account(*id) : std::nullopt;
  if (!account) {
    if (id)
      os_log(OSLogType::info, lexivaneLog(), "Signed out an account the remote service no longer has");
    database->execute("DELETE FROM session_state");
    show(std::nullopt);
    return;
  }
  mirror(*database, *account);
  show(std::move(account));
  reportSignedIn(true);
}

Task<> AccountSession::signIn(std::string jwt, ProgressHandler progress)
{
  return redeem(shared_from_this(), RemoteService::TokenKind::signIn, std::move(jwt), std::nullopt, std::move(progress));
}

Task<> AccountSession::signIn(std::shared_ptr<JQLink> link)
{
  auto token = link && link->isSSORequest() ? link->ssoToken() : std::string();
  auto claimed = link ? link->ssoAccount() : std::string();
  return redeem(shared_from_this(), RemoteService::TokenKind::sso, std::move(token), std::move(claimed), nullptr);
}

Task<> AccountSession::validateSSO(std::shared_ptr<JQLink> link)
{
  return validate(shared_from_this(), std::move(link));
}

Task<> AccountSession::signOut()
{
  return signOutAfterLatency(shared_from_this());
}

Task<JQUserRecord> AccountSession::getData()
{
  return dataAfterLatency(shared_from_this());
}

Task<> AccountSession::setTermsOfUseFlag(bool accepted)
{
  return storeTermsAfterLatency(shared_from_this(), accepted);
}

Task<JQBridgeSessionRecord> AccountSession::getBridgeSession()
{
  return bridgeAfterLatency(shared_from_this());
}

Task<std::string> AccountSession::redirect(std::string address, bool requireAccount)
{
  return redirectAfterLatency(shared_from_this(), std::move(address), requireAccount);
}

Task<> AccountSession::redeem(std::shared_ptr<AccountSession> self, RemoteService::TokenKind kind, std::string token,
                              std::optional<std::string> claimedAccount, ProgressHandler progress)
{
  assertMainThread("UserService::signIn");
  report(progress, ProgressStarted{});
  auto firstHalf = self->latency(0.5);
  co_await firstHalf;
  report(progress, ProgressUpdate{0.5});
  auto secondHalf = self->latency(0.5);
  co_await secondHalf;
  self->completeSignIn(kind, token, claimedAccount);
  report(progress, ProgressFinished{});
}

void AccountSession::completeSignIn(RemoteService::TokenKind kind, const std::string& token,
                                    const std::optional<std::string>& claimedAccount)
{
  const auto pending = remote_->pendingToken(token, kind);
  const bool ssoMismatch = pending && kind == RemoteService::TokenKind::sso &&
                           (!pending->authorised || pending->accountId != claimedAccount);
  auto account = pending && !ssoMismatch ? remote_->account(pending->accountId) : std::nullopt;
  if (!account) {
    os_log(OSLogType::error, lexivaneLog(), "Sign-in refused: invalid or expired token");
    throw invalidToken();
  }
  if (account_ && account_->id != account->id)
    throw anotherAccount();
  auto database = openDatabase();
  const bool alreadySignedIn = account_.has_value();
  database->transaction([&] {
    remote_->useToken(token);
    if (!alreadySignedIn)
      becomeSignedIn(*database, *account);
  });
  if (alreadySignedIn)
    return;
  show(std::move(account));
  reportSignedIn(true);
  LexivaneNotifications::postLater(JQUserEventsMonitor::UserDidSignInNotification);
  LexivaneNotifications::postLater(JQUserEventsMonitor::UserBookListUpdatedNotification);
}

void AccountSession::becomeSignedIn(LexivaneDatabase& database, const RemoteAccount& account)
{
  mirror(database, account);
  const bool seeded =
      database.queryValue("SELECT 1 FROM account WHERE account_id = ? AND seeded_at IS NOT NULL", {account.id})
          .has_value();
  if (!seeded)
    seed(database, account);
  database.execute("INSERT INTO session_state (id, account_id, signed_in_at) VALUES (1, ?, ?) "
                   "ON CONFLICT (id) DO UPDATE SET account_id = excluded.account_id, signed_in_at = excluded.signed_in_at",
                   {account.id, clock_().timeIntervalSince1970()});
}

// The profile follows the remote service; the local flags stay.
void AccountSession::mirror(LexivaneDatabase& database, const RemoteAccount& account)
{
  database.execute(
      "INSERT INTO account (account_id, guid, email, first_name, last_name, is_reference, has_explore, askwyn_enabled) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (account_id) DO UPDATE SET guid = excluded.guid, "
      "email = excluded.email, first_name = excluded.first_name, last_name = excluded.last_name, "
      "is_reference = excluded.is_reference, has_explore = excluded.has_explore, "
      "askwyn_enabled = excluded.askwyn_enabled",
      {account.id, account.guid, account.email, account.firstName, account.lastName,
       std::int64_t{account.isReferenceUser}, std::int64_t{account.hasExplore}, std::int64_t{account.askwynEnabled}});
}

void AccountSession::seed(LexivaneDatabase& database, const RemoteAccount& account)
{
  const auto now = clock_().timeIntervalSince1970();
  highlighters_->seed(database, account);
  std::int64_t position = 0;
  for (const auto& collection : account.collections) {
    const auto key = collectionKey(account, collection);
    database.execute("INSERT OR IGNORE INTO collection (collection_id, account_id, name, kind, position) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {key, account.id, collection.name, std::int64_t{collection.kind}, position++});
    for (const auto& book : collection.books)
      database.execute("INSERT OR IGNORE INTO collection_book (collection_id, book_id, added_at) VALUES (?, ?, ?)",
                       {key, book, now});
  }
  for (const auto& [book, sets] : account.askwynStates)
    for (const auto& [set, state] : sets)
      database.execute("INSERT OR REPLACE INTO askwyn_state (account_id, book_id, enrichment_id, state) "
                       "VALUES (?, ?, ?, ?)",
                       {account.id, book, set, std::int64_t{state}});
  FlashcardStore(database, account.id).seed(remote_->flashcardDecks(account.id), Date(now));
  database.execute("UPDATE account SET seeded_at = ? WHERE account_id = ?", {now, account.id});
}

Task<> AccountSession::validate(std::shared_ptr<AccountSession> self, std::shared_ptr<JQLink> link)
{
  assertMainThread("UserService::validateSSO");
  auto wait = self->latency();
  co_await wait;
  const auto pending = link && link->isSSOValid()
                           ? self->remote_->pendingToken(link->ssoToken(), RemoteService::TokenKind::sso)
                           : std::nullopt;
  if (!pending || pending->accountId != link->ssoAccount())
    throw invalidToken();
  self->remote_->authoriseToken(link->ssoToken());
}

Task<> AccountSession::signOutAfterLatency(std::shared_ptr<AccountSession> self)
{
  assertMainThread("UserService::signOut");
  if (self->account_ && self->willSignOut_)
    self->willSignOut_();
  auto wait = self->latency();
  co_await wait;
  if (!self->account_)
    co_return;
  if (auto database = self->database_.lock())
    database->execute("DELETE FROM session_state");
  self->show(std::nullopt);
  self->reportSignedIn(false);
  LexivaneNotifications::postLater(JQUserEventsMonitor::UserDidSignOutNotification);
}

Task<JQUserRecord> AccountSession::dataAfterLatency(std::shared_ptr<AccountSession> self)
{
  assertMainThread("UserService::getData");
  auto wait = self->latency();
  co_await wait;
  const auto& account = self->requireAccount();
  const bool accepted =
      self->openDatabase()
          ->queryValue("SELECT 1 FROM account WHERE account_id = ? AND terms_accepted = 1", {account.id})
          .has_value();
  co_return JQUserRecord{account.guid, account.email, account.firstName, account.lastName, accepted};
}

Task<> AccountSession::storeTermsAfterLatency(std::shared_ptr<AccountSession> self, bool accepted)
{
  assertMainThread("UserService::setTermsOfUseFlag");
  auto wait = self->latency();
  co_await wait;
  const auto& account = self->requireAccount();
  self->openDatabase()->execute("UPDATE account SET terms_accepted = ? WHERE account_id = ?",
                                {std::int64_t{accepted}, account.id});
}

Task<JQBridgeSessionRecord> AccountSession::bridgeAfterLatency(std::shared_ptr<AccountSession> self)
{
  assertMainThread("UserService::getBridgeSession");
  auto wait = self->latency();
  co_await wait;
  co_return JQBridgeSessionRecord{self->requireAccount().hasExplore};
}

Task<std::string> AccountSession::redirectAfterLatency(std::shared_ptr<AccountSession> self, std::string address,
                                                       bool requireAccount)
{
  assertMainThread("redirect");
  auto wait = self->latency();
  co_await wait;
  if (requireAccount)
    self->requireAccount();
  co_return address;
}

taskdetail::Sleep AccountSession::latency(double share) const
{
  return Task<>::sleep(remote_->latencySeconds() * share);
}

std::shared_ptr<LexivaneDatabase> AccountSession::openDatabase() const
{
  auto database = database_.lock();
  if (!database)
    throw LexivaneError::storageFailure("The session has been shut down.");
  return database;
}

const RemoteAccount& AccountSession::requireAccount() const
{
  if (!account_)
    throw LexivaneError::notSignedIn();
  return *account_;
}

void AccountSession::show(std::optional<RemoteAccount> account)
{
  account_ = std::move(account);
  highlighters_->showAccount(account_ ? std::optional(account_->id) : std::nullopt);
}

void AccountSession::reportSignedIn(bool signedIn) const
{
  if (auto analytics = config_->getAppAnalytics())
    analytics->setLexivaneCrashContextBool("signed_in", signedIn);
}
