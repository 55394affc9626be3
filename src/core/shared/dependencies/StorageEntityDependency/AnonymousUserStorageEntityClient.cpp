#include "core/shared/dependencies/StorageEntityDependency/AnonymousUserStorageEntityClient.h"

#include "core/shared/dependencies/StorageEntityDependency/UserStorageEntity.h"
#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/LockIsolated.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/store/StorageEntity.h"

#include <map>
#include <variant>

namespace {

std::shared_ptr<StorageEntity> entity(const char* endpoint)
{
  return userStorageEntity(UserStorageOwner::anonymousUser, endpoint);
}

AnonymousUserStorageEntityClient makeLiveAnonymousClient()
{
  return {
      .getBool =
          [](const std::string& key) {
            const auto e = entity("AnonymousUserStorageEntityClient.getBool");
            return e ? e->getBool(key) : false;
          },
      .setBool =
          [](bool value, const std::string& key) {
            if (const auto e = entity("AnonymousUserStorageEntityClient.setBool"))
              e->setBool(value, key);
          },
      .getInt =
          [](const std::string& key) {
            const auto e = entity("AnonymousUserStorageEntityClient.getInt");
            return e ? e->getInt(key) : std::int64_t{0};
          },
      .setInt =
          [](std::int64_t value, const std::string& key) {
            if (const auto e = entity("AnonymousUserStorageEntityClient.setInt"))
              e->setInt(value, key);
          },
      .getText =
          [](const std::string& key) {
            const auto e = entity("AnonymousUserStorageEntityClient.getText");
            return e ? e->getText(key) : std::string();
          },
      .setText =
          [](const std::string& value, const std::string& key) {
            if (const auto e = entity("AnonymousUserStorageEntityClient.setText"))
              e->setText(value, key);
          },
      .getFloat =
          [](const std::string& key) {
            const auto e = entity("AnonymousUserStorageEntityClient.getFloat");
            return e ? e->getFloat(key) : 0.0;
          },
      .setFloat =
          [](double value, const std::string& key) {
            if (const auto e = entity("AnonymousUserStorageEntityClient.setFloat"))
              e->setFloat(value, key);
          },
      .find =
          [](const std::string& path) {
            const auto e = entity("AnonymousUserStorageEntityClient.find");
            return e ? e->find(path) : nullptr;
          },
      .removeChild =
          [](const std::string& name) {
            if (const auto e = entity("AnonymousUserStorageEntityClient.removeChild"))
              e->removeChild(name);
          },
      .removeAttribute =
          [](const std::string& key) {
            if (const auto e = entity("AnonymousUserStorageEntityClient.removeAttribute"))
              e->removeAttribute(key);
          },
      .hasAttribute =
          [](const std::string& key) {
            const auto e = entity("AnonymousUserStorageEntityClient.hasAttribute");
            return e ? e->hasAttribute(key) : false;
          },
      .getOrCreateChild =
          [](const std::string& name) {
            const auto e = entity("AnonymousUserStorageEntityClient.getOrCreateChild");
            return e ? e->getOrCreateChild(name) : nullptr;
          },
      .clearStorageEntity =
          [] {
            if (const auto e = entity("AnonymousUserStorageEntityClient.clearStorageEntity"))
              e->clearStorageEntity();
          },
  };
}

// A value of the in-memory store; a getter of another type answers its default.
using StoredValue = std::variant<bool, std::int64_t, std::string, double>;
using Store = LockIsolated<std::map<std::string, StoredValue>>;

template <class T>
T stored(Store& store, const std::string& key, const char* endpoint)
{
  assertMainThread(endpoint);
  return store.withValue([&](const auto& table) {
    const auto found = table.find(key);
    if (found == table.end())
      return T{};
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : T{};
  });
}

template <class T>
void store(Store& store, T value, const std::string& key, const char* endpoint)
{
  assertMainThread(endpoint);
  store.withValue([&](auto& table) { table.insert_or_assign(key, StoredValue(std::move(value))); });
}

} // namespace

AnonymousUserStorageEntityClient DependencyKey<AnonymousUserStorageEntityClient>::liveValue()
{
  static const AnonymousUserStorageEntityClient shared = makeLiveAnonymousClient();
  return shared;
}

AnonymousUserStorageEntityClient DependencyKey<AnonymousUserStorageEntityClient>::inMemoryValue()
{
  auto table = std::make_shared<Store>();
  return {
      .getBool =
          [table](const std::string& key) {
            return stored<bool>(*table, key, "AnonymousUserStorageEntityClient.getBool");
          },
      .setBool =
          [table](bool value, const std::string& key) {
            store(*table, value, key, "AnonymousUserStorageEntityClient.setBool");
          },
      .getInt =
          [table](const std::string& key) {
            return stored<std::int64_t>(*table, key, "AnonymousUserStorageEntityClient.getInt");
          },
      .setInt =
          [table](std::int64_t value, const std::string& key) {
            store(*table, value, key, "AnonymousUserStorageEntityClient.setInt");
          },
      .getText =
          [table](const std::string& key) {
            return stored<std::string>(*table, key, "AnonymousUserStorageEntityClient.getText");
          },
      .setText =
          [table](const std::string& value, const std::string& key) {
            store(*table, value, key, "AnonymousUserStorageEntityClient.setText");
          },
      .getFloat =
          [table](const std::string& key) {
            return stored<double>(*table, key, "AnonymousUserStorageEntityClient.getFloat");
          },
      .setFloat =
          [table](double value, const std::string& key) {
            store(*table, value, key, "AnonymousUserStorageEntityClient.setFloat");
          },
      .find =
          [](const std::string&) {
            assertMainThread("AnonymousUserStorageEntityClient.find");
            return std::shared_ptr<StorageEntity>();
          },
      .removeChild = [](const std::string&) { assertMainThread("AnonymousUserStorageEntityClient.removeChild"); },
      .removeAttribute =
          [table](const std::string& key) {
            assertMainThread("AnonymousUserStorageEntityClient.removeAttribute");
            table->withValue([&](auto& values) { values.erase(key); });
          },
      .hasAttribute =
          [table](const std::string& key) {
            assertMainThread("AnonymousUserStorageEntityClient.hasAttribute");
            return table->withValue([&](const auto& values) { return values.contains(key); });
          },
      .getOrCreateChild =
          [](const std::string&) {
            assertMainThread("AnonymousUserStorageEntityClient.getOrCreateChild");
            return std::shared_ptr<StorageEntity>();
          },
      .clearStorageEntity =
          [table] {
            assertMainThread("AnonymousUserStorageEntityClient.clearStorageEntity");
            table->withValue([](auto& values) { values.clear(); });
          },
  };
}

const AnonymousUserStorageEntityClient& anonymousUserStore(const DependencyValues& values)
{
  return values.get<AnonymousUserStorageEntityClient>();
}

void setAnonymousUserStore(DependencyValues& values, AnonymousUserStorageEntityClient client)
{
  values.set(std::move(client));
}
