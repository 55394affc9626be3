#include "platform/lexivane/accounts/LexivaneUserService.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/AccountSession.h"
#include "platform/lexivane/books/HighlighterStore.h"
#include "platform/lexivane/library/JQLink.h"
#include "platform/lexivane/base/LexivaneError.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/remote/RemoteAccount.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/reactive/operators/Just.h"

namespace {

LexivaneError noSession()
{
  return LexivaneError::taskFailed(JQTaskErrorDomainEnum::service, 503, "The reading framework has no session");
}

// Fails like the service would: on a later turn.
template <class T>
Task<T> failWithoutSession()
{
  auto wait = Task<>::sleep(0);
  co_await wait;
  throw noSession();
}

} // namespace

namespace {

const RemoteAccount* signedIn()
{
  assertMainThread("LexivaneUserService");
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->account() : nullptr;
}

} // namespace

std::string LexivaneUserService::email() const
{
  const auto* account = signedIn();
  return account ? account->email : "";
}

std::string LexivaneUserService::firstName() const
{
  const auto* account = signedIn();
  return account ? account->firstName : "";
}

std::string LexivaneUserService::lastName() const
{
  const auto* account = signedIn();
  return account ? account->lastName : "";
}

bool LexivaneUserService::isReferenceUser() const
{
  const auto* account = signedIn();
  return account && account->isReferenceUser;
}

std::string LexivaneUserService::anonymousUserGuid() const
{
  assertMainThread("LexivaneUserService::anonymousUserGuid");
  const auto session = LexivaneSession::shared();
  return session ? session->user()->anonymousUserGuid() : "";
}

std::string LexivaneUserService::tovarinUserGuid() const
{
  const auto* account = signedIn();
  return account ? account->guid : "";
}

bool LexivaneUserService::isSignedIn() const
{
  return signedIn() != nullptr;
}

Task<JQUserRecord> LexivaneUserService::getData()
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->getData() : failWithoutSession<JQUserRecord>();
}

Task<> LexivaneUserService::setTermsOfUseFlag(bool accepted)
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->setTermsOfUseFlag(accepted) : failWithoutSession<void>();
}

Task<> LexivaneUserService::signIn(std::string jwt, ProgressHandler progress)
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->signIn(std::move(jwt), std::move(progress)) : failWithoutSession<void>();
}

Task<> LexivaneUserService::signIn(std::shared_ptr<JQLink> link)
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->signIn(std::move(link)) : failWithoutSession<void>();
}

Task<> LexivaneUserService::validateSSO(std::shared_ptr<JQLink> link)
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->validateSSO(std::move(link)) : failWithoutSession<void>();
}

bool LexivaneUserService::isSSOLink(const std::shared_ptr<JQLink>& link) const
{
  const auto* account = signedIn();
  if (!account || !link)
    return false;
  if (link->isSSORequest())
    return link->ssoAccount() == account->id;
  return link->isBookRequest() || link->isLibraryRequest();
}

Task<std::string> LexivaneUserService::ssoRedirect(std::string address)
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->redirect(std::move(address), false) : failWithoutSession<std::string>();
}

Task<> LexivaneUserService::signOut()
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->signOut() : failWithoutSession<void>();
}

Task<JQBridgeSessionRecord> LexivaneUserService::getBridgeSession()
{
  const auto session = LexivaneSession::shared();
  return session ? session->accounts()->getBridgeSession() : failWithoutSession<JQBridgeSessionRecord>();
}

Observable<std::vector<std::shared_ptr<JQHighlighter>>> LexivaneUserService::observeHighlighters() const
{
  assertMainThread("LexivaneUserService::observeHighlighters");
  using List = std::vector<std::shared_ptr<JQHighlighter>>;
  const auto session = LexivaneSession::shared();
  return session ? session->highlighters()->observe() : Observable<List>::just(List{});
}

void LexivaneUserService::createHighlighter(const std::string& label, JQHighlighterColorEnum color, bool shared)
{
  assertMainThread("LexivaneUserService::createHighlighter");
  if (const auto session = LexivaneSession::shared())
    session->highlighters()->create(label, color, shared);
}
