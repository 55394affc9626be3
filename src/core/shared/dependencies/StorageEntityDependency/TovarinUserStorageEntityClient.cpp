#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"

#include "core/shared/dependencies/StorageEntityDependency/UserStorageEntity.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/lexivane/store/StorageEntity.h"

namespace {

std::shared_ptr<StorageEntity> tovarinEntity(const char* endpoint)
{
  return userStorageEntity(UserStorageOwner::tovarinUser, endpoint);
}

TovarinUserStorageEntityClient makeLiveTovarinClient()
{
  return {
      .getBool =
          [](const std::string& key) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.getBool");
            return e ? e->getBool(key) : false;
          },
      .setBool =
          [](bool value, const std::string& key) {
            if (const auto e = tovarinEntity("TovarinUserStorageEntityClient.setBool"))
              e->setBool(value, key);
          },
      .getFloat =
          [](const std::string& key) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.getFloat");
            return e ? e->getFloat(key) : 0.0;
          },
      .setFloat =
          [](double value, const std::string& key) {
            if (const auto e = tovarinEntity("TovarinUserStorageEntityClient.setFloat"))
              e->setFloat(value, key);
          },
      .getText =
          [](const std::string& key) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.getText");
            return e ? e->getText(key) : std::string();
          },
      .setText =
          [](const std::string& value, const std::string& key) {
            if (const auto e = tovarinEntity("TovarinUserStorageEntityClient.setText"))
              e->setText(value, key);
          },
      .setInt =
          [](std::int64_t value, const std::string& key) {
            if (const auto e = tovarinEntity("TovarinUserStorageEntityClient.setInt"))
              e->setInt(value, key);
          },
      .getInt =
          [](const std::string& key) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.getInt");
            return e ? e->getInt(key) : std::int64_t{0};
          },
      .getOrCreateChild =
          [](const std::string& name) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.getOrCreateChild");
            return e ? e->getOrCreateChild(name) : nullptr;
          },
      .hasAttribute =
          [](const std::string& key) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.hasAttribute");
            return e ? e->hasAttribute(key) : false;
          },
      .find =
          [](const std::string& path) {
            const auto e = tovarinEntity("TovarinUserStorageEntityClient.find");
            return e ? e->find(path) : nullptr;
          },
      .removeChild =
          [](const std::string& name) {
            if (const auto e = tovarinEntity("TovarinUserStorageEntityClient.removeChild"))
              e->removeChild(name);
          },
  };
}

} // namespace

TovarinUserStorageEntityClient DependencyKey<TovarinUserStorageEntityClient>::liveValue()
{
  static const TovarinUserStorageEntityClient shared = makeLiveTovarinClient();
  return shared;
}

const TovarinUserStorageEntityClient& tovarinUserStore(const DependencyValues& values)
{
  return values.get<TovarinUserStorageEntityClient>();
}

void setTovarinUserStore(DependencyValues& values, TovarinUserStorageEntityClient client)
{
  values.set(std::move(client));
}
