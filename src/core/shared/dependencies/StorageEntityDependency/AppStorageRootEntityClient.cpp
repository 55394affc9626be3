#include "core/shared/dependencies/StorageEntityDependency/AppStorageRootEntityClient.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/store/StorageEntity.h"

namespace {

std::shared_ptr<StorageEntity> root(const char* endpoint)
{
  assertMainThread(endpoint);
  const auto session = LexivaneSession::shared();
  return session ? session->appStorage() : nullptr;
}

AppStorageRootEntityClient makeLiveRootClient()
{
  using Bytes = AppStorageRootEntityClient::Bytes;
  return {
      .getBool =
          [](const std::string& key) {
            const auto entity = root("AppStorageRootEntityClient.getBool");
            return entity ? entity->getBool(key) : false;
          },
      .setBool =
          [](bool value, const std::string& key) {
            if (const auto entity = root("AppStorageRootEntityClient.setBool"))
              entity->setBool(value, key);
          },
      .getText =
          [](const std::string& key) {
            const auto entity = root("AppStorageRootEntityClient.getText");
            return entity ? entity->getText(key) : std::string();
          },
      .setText =
          [](const std::string& value, const std::string& key) {
            if (const auto entity = root("AppStorageRootEntityClient.setText"))
              entity->setText(value, key);
          },
      .getBinary =
          [](const std::string& key) {
            const auto entity = root("AppStorageRootEntityClient.getBinary");
            return entity ? entity->getBinary(key) : Bytes();
          },
      .set =
          [](const Bytes& value, const std::string& key) {
            if (const auto entity = root("AppStorageRootEntityClient.set"))
              entity->setBinary(value, key);
          },
      .getOrCreateChild =
          [](const std::string& name) {
            const auto entity = root("AppStorageRootEntityClient.getOrCreateChild");
            return entity ? entity->getOrCreateChild(name) : nullptr;
          },
      .removeAttribute =
          [](const std::string& key) {
            if (const auto entity = root("AppStorageRootEntityClient.removeAttribute"))
              entity->removeAttribute(key);
          },
  };
}

} // namespace

AppStorageRootEntityClient DependencyKey<AppStorageRootEntityClient>::liveValue()
{
  static const AppStorageRootEntityClient shared = makeLiveRootClient();
  return shared;
}
