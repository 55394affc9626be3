#include "core/shared/dependencies/AskwynServiceClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/study/AskwynService.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"

namespace {

using ServiceLookup = std::function<std::shared_ptr<AskwynService>()>;

// The coroutine takes the look-up as a parameter (a capturing coroutine lambda would
// lose its captures) and holds the service until it has answered.
Task<bool> isAskwynEnabled(ServiceLookup signedInUsersService, JQBrandKeyEnum brand)
{
  assertMainThread("AskwynServiceClient.isAskwynEnabled");
  const auto service = signedInUsersService();
  if (!service)
    co_return false;
  auto enabled = service->isAskwynEnabled(brand);
  co_return co_await enabled;
}

std::shared_ptr<AskwynService> sessionUsersService()
{
  const auto session = LexivaneSession::shared();
  const auto user = session ? session->user() : nullptr;
  return user ? user->askwynService() : nullptr;
}

} // namespace

AskwynServiceClient askwynServiceClientAsking(ServiceLookup signedInUsersService)
{
  return {
      .isAskwynEnabled = [signedInUsersService = std::move(signedInUsersService)](
                             JQBrandKeyEnum brand) { return isAskwynEnabled(signedInUsersService, brand); },
  };
}

AskwynServiceClient DependencyKey<AskwynServiceClient>::liveValue()
{
  static const AskwynServiceClient shared = askwynServiceClientAsking(&sessionUsersService);
  return shared;
}

const AskwynServiceClient& askwynService(const DependencyValues& values) { return values.get<AskwynServiceClient>(); }

void setAskwynService(DependencyValues& values, AskwynServiceClient client) { values.set(std::move(client)); }
