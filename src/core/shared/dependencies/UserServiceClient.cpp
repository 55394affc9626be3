#include "core/shared/dependencies/UserServiceClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/LexivaneUserService.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"

namespace {

// Each call makes its own handle and drops it, so no account state outlives the call.
template <class F>
auto withUserService(const char* endpoint, F&& operation)
{
  assertMainThread(endpoint);
  LexivaneUserService service;
  return operation(service);
}

// The session's current user; none without a session or a user.
std::shared_ptr<User> sessionUser(const char* endpoint)
{
  assertMainThread(endpoint);
  const auto session = LexivaneSession::shared();
  return session ? session->user() : nullptr;
}

// The asynchronous endpoints keep their handle in the coroutine's frame until Lexivane
// has answered or failed; errors reach the caller unchanged.
Task<JQUserRecord> getData()
{
  assertMainThread("UserServiceClient.getData");
  LexivaneUserService service;
  co_return co_await service.getData();
}

Task<> setTermsOfUseFlag(bool accepted)
{
  assertMainThread("UserServiceClient.setTermsOfUseFlag");
  LexivaneUserService service;
  co_await service.setTermsOfUseFlag(accepted);
}

Task<> signOut()
{
  assertMainThread("UserServiceClient.signOut");
  LexivaneUserService service;
  co_await service.signOut();
}

Task<std::string> ssoRedirect(std::string address)
{
  assertMainThread("UserServiceClient.ssoRedirect");
  LexivaneUserService service;
  co_return co_await service.ssoRedirect(std::move(address));
}

Task<JQBridgeSessionRecord> getBridgeSession()
{
  assertMainThread("UserServiceClient.getBridgeSession");
  LexivaneUserService service;
  co_return co_await service.getBridgeSession();
}

Task<> signIn(std::string jwt, ProgressHandler progress)
{
  assertMainThread("UserServiceClient.signIn");
  LexivaneUserService service;
  co_await service.signIn(std::move(jwt), std::move(progress));
}

Task<> signInWithLink(std::shared_ptr<JQLink> link)
{
  assertMainThread("UserServiceClient.signInWithLink");
  LexivaneUserService service;
  co_await service.signIn(std::move(link));
}

Task<> validateSSO(std::shared_ptr<JQLink> link)
{
  assertMainThread("UserServiceClient.validateSSO");
  LexivaneUserService service;
  co_await service.validateSSO(std::move(link));
}

UserServiceClient makeLiveUserServiceClient()
{
  return {
      .getEmail = [] { return withUserService("UserServiceClient.getEmail", [](auto& s) { return s.email(); }); },
      .getFirstName =
          [] { return withUserService("UserServiceClient.getFirstName", [](auto& s) { return s.firstName(); }); },
      .getLastName =
          [] { return withUserService("UserServiceClient.getLastName", [](auto& s) { return s.lastName(); }); },
      .isReferenceUser =
          [] {
            return withUserService("UserServiceClient.isReferenceUser", [](auto& s) { return s.isReferenceUser(); });
          },
      .anonymousUserGuid =
          [] {
            return withUserService("UserServiceClient.anonymousUserGuid",
                                   [](auto& s) { return s.anonymousUserGuid(); });
          },
      .tovarinUserGuid =
          [] {
            return withUserService("UserServiceClient.tovarinUserGuid", [](auto& s) { return s.tovarinUserGuid(); });
          },
      .getData = &getData,
      .isSignedIn =
          [] { return withUserService("UserServiceClient.isSignedIn", [](auto& s) { return s.isSignedIn(); }); },
      .getAnalyticsIdentifier =
          [] {
            const auto user = sessionUser("UserServiceClient.getAnalyticsIdentifier");
            return user ? user->getAnalyticsIdentifier() : std::string();
          },
      .flashcards =
          [] {
            const auto user = sessionUser("UserServiceClient.flashcards");
            return user ? user->flashcards() : nullptr;
          },
      .askwynService =
          [] {
            const auto user = sessionUser("UserServiceClient.askwynService");
            return user ? user->askwynService() : nullptr;
          },
      .setTermsOfUseFlag = &setTermsOfUseFlag,
      .signOut = &signOut,
      .isLinkForCurrentUser =
          [](const std::shared_ptr<JQLink>& link) {
            return withUserService("UserServiceClient.isLinkForCurrentUser",
                                   [&](auto& s) { return s.isSSOLink(link); });
          },
      .ssoRedirect = &ssoRedirect,
      .observeHighlighters =
          [] {
            return withUserService("UserServiceClient.observeHighlighters",
                                   [](auto& s) { return s.observeHighlighters(); });
          },
      .createHighlighter =
          [](const std::string& label, JQHighlighterColorEnum color, bool shared) {
            withUserService("UserServiceClient.createHighlighter",
                            [&](auto& s) { s.createHighlighter(label, color, shared); });
          },
      .getBridgeSession = &getBridgeSession,
      .signIn = &signIn,
      .signInWithLink = &signInWithLink,
      .validateSSO = &validateSSO,
  };
}

} // namespace

UserServiceClient DependencyKey<UserServiceClient>::liveValue()
{
  static const UserServiceClient shared = makeLiveUserServiceClient();
  return shared;
}

const UserServiceClient& userService(const DependencyValues& values) { return values.get<UserServiceClient>(); }

void setUserService(DependencyValues& values, UserServiceClient client) { values.set(std::move(client)); }
