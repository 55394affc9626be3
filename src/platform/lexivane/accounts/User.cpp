#include "platform/lexivane/accounts/User.h"

#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/study/LexivaneAskwynService.h"
#include "platform/lexivane/study/LexivaneFlashcards.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/remote/RemoteAccount.h"
#include "platform/lexivane/books/UserDataStore.h"

#include <utility>

namespace {

Task<std::string> failNotSignedIn()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  throw LexivaneError::notSignedIn();
}

} // namespace

User::User(std::string anonymousUserGuid, std::weak_ptr<AccountSession> accounts,
           std::weak_ptr<LexivaneDatabase> database, std::function<Date()> clock)
    : anonymousUserGuid_(std::move(anonymousUserGuid)), accounts_(std::move(accounts)),
      database_(std::move(database)), clock_(std::move(clock))
{
}

std::shared_ptr<UserDataStore> User::dataStore() const
{
  const auto accounts = accounts_.lock();
  const auto* account = accounts ? accounts->account() : nullptr;
  if (!account)
    return nullptr;
  return std::make_shared<UserDataStore>(database_, account->id, clock_);
}

std::shared_ptr<Flashcards> User::flashcards() const
{
  const auto accounts = accounts_.lock();
  const auto* account = accounts ? accounts->account() : nullptr;
  if (!account)
    return nullptr;
  return std::make_shared<LexivaneFlashcards>(
      LexivaneFlashcards::Settings{account->id, accounts, database_, accounts->remote(), clock_});
}

std::shared_ptr<AskwynService> User::askwynService() const
{
  const auto accounts = accounts_.lock();
  const auto* account = accounts ? accounts->account() : nullptr;
  if (!account)
    return nullptr;
  return std::make_shared<LexivaneAskwynService>(
      LexivaneAskwynService::Settings{account->id, accounts, database_, accounts->remote()});
}

std::string User::tovarinUserGuid() const
{
  const auto accounts = accounts_.lock();
  const auto* account = accounts ? accounts->account() : nullptr;
  return account ? account->guid : "";
}

Task<std::string> User::getRedirect(std::string address) const
{
  if (auto accounts = accounts_.lock())
    return accounts->redirect(std::move(address), true);
  return failNotSignedIn();
}
