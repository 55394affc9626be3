#include "core/shared/dependencies/StorageEntityDependency/UserStorageEntity.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/accounts/User.h"

std::shared_ptr<StorageEntity> userStorageEntity(UserStorageOwner owner, const char* endpoint)
{
  assertMainThread(endpoint);
  const auto session = LexivaneSession::shared();
  const auto user = session ? session->user() : nullptr;
  if (!user)
    return nullptr;
  const std::string guid =
      owner == UserStorageOwner::anonymousUser ? user->anonymousUserGuid() : user->tovarinUserGuid();
  const auto rootSession = LexivaneSession::shared();
  const auto root = rootSession ? rootSession->appStorage() : nullptr;
  return root ? root->getOrCreateChild(guid) : nullptr;
}
