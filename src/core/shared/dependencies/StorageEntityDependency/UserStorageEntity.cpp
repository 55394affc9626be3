#include "core/shared/dependencies/StorageEntityDependency/UserStorageEntity.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/LexivaneSession.h"
#include "platform/lexivane/Session.h"
#include "platform/lexivane/StorageEntity.h"
#include "platform/lexivane/User.h"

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
