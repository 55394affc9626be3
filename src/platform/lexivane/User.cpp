#include "platform/lexivane/User.h"

#include "platform/lexivane/AccountSession.h"
#include "platform/lexivane/LexivaneError.h"
#include "platform/lexivane/RemoteAccount.h"

#include <utility>

namespace {

Task<std::string> failNotSignedIn()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  throw LexivaneError::notSignedIn();
}

} // namespace

User::User(std::string anonymousUserGuid, std::weak_ptr<AccountSession> accounts)
    : anonymousUserGuid_(std::move(anonymousUserGuid)), accounts_(std::move(accounts))
{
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
