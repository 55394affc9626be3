#include "core/shared/dependencies/UserDefaultsClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/dependencies/LockIsolated.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/UserDefaults.h"

#include <map>
#include <memory>

namespace {

UserDefaults& standardDefaults(const char* endpoint)
{
  assertMainThread(endpoint);
  static UserDefaults& defaults = UserDefaults::standard();
  return defaults;
}

} // namespace

UserDefaultsClient DependencyKey<UserDefaultsClient>::liveValue()
{
  static const UserDefaultsClient shared{
      .getValue =
          [](const std::string& key) { return standardDefaults("UserDefaultsClient.getValue").value(key); },
      .set =
          [](const std::optional<DefaultsValue>& value, const std::string& key) {
            standardDefaults("UserDefaultsClient.set").setValue(value, key);
          },
      .removeObject =
          [](const std::string& key) { standardDefaults("UserDefaultsClient.removeObject").removeObject(key); },
      .data = [](const std::string& key) { return standardDefaults("UserDefaultsClient.data").data(key); },
  };
  return shared;
}

UserDefaultsClient DependencyKey<UserDefaultsClient>::inMemoryValue()
{
  using Dictionary = LockIsolated<std::map<std::string, DefaultsValue>>;
  auto dictionary = std::make_shared<Dictionary>();
  return {
      .getValue =
          [dictionary](const std::string& key) {
            assertMainThread("UserDefaultsClient.getValue");
            return dictionary->withValue([&](const auto& values) -> std::optional<DefaultsValue> {
              const auto found = values.find(key);
              if (found == values.end())
                return std::nullopt;
              return found->second;
            });
          },
      .set =
          [dictionary](const std::optional<DefaultsValue>& value, const std::string& key) {
            assertMainThread("UserDefaultsClient.set");
            dictionary->withValue([&](auto& values) {
              if (value)
                values.insert_or_assign(key, *value);
              else
                values.erase(key);
            });
          },
      .removeObject =
          [dictionary](const std::string& key) {
            assertMainThread("UserDefaultsClient.removeObject");
            dictionary->withValue([&](auto& values) { values.erase(key); });
          },
      .data =
          [dictionary](const std::string& key) {
            assertMainThread("UserDefaultsClient.data");
            return dictionary->withValue([&](const auto& values) -> std::optional<DefaultsValue::Bytes> {
              const auto found = values.find(key);
              if (found == values.end())
                return std::nullopt;
              if (const auto* bytes = found->second.template getIf<DefaultsValue::Bytes>())
                return *bytes;
              return std::nullopt;
            });
          },
  };
}

const UserDefaultsClient& userDefaults(const DependencyValues& values) { return values.get<UserDefaultsClient>(); }

void setUserDefaults(DependencyValues& values, UserDefaultsClient client) { values.set(std::move(client)); }
