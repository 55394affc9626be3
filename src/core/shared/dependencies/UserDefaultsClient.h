#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"
#include "platform/foundation/DefaultsValue.h"

#include <functional>
#include <optional>
#include <string>

// The user's defaults store by key. Main thread.
struct UserDefaultsClient {
  std::function<std::optional<DefaultsValue>(const std::string&)> getValue =
      unimplemented<std::optional<DefaultsValue>(const std::string&)>(DECLARATION("UserDefaultsClient.getValue"));
  // No value removes the key.
  std::function<void(const std::optional<DefaultsValue>&, const std::string&)> set =
      unimplemented<void(const std::optional<DefaultsValue>&, const std::string&)>(
          DECLARATION("UserDefaultsClient.set"));
  std::function<void(const std::string&)> removeObject =
      unimplemented<void(const std::string&)>(DECLARATION("UserDefaultsClient.removeObject"));
  // Only a value of bytes; none for any other kind.
  std::function<std::optional<DefaultsValue::Bytes>(const std::string&)> data =
      unimplemented<std::optional<DefaultsValue::Bytes>(const std::string&)>(DECLARATION("UserDefaultsClient.data"));
};

class DependencyValues;
const UserDefaultsClient& userDefaults(const DependencyValues& values);
void setUserDefaults(DependencyValues& values, UserDefaultsClient client);

// The live value is the standard user defaults. Tests and previews each get an
// in-memory dictionary of their own, empty when the registry first asks for it.
template <>
struct DependencyKey<UserDefaultsClient> {
  static UserDefaultsClient liveValue();
  static UserDefaultsClient testValue() { return inMemoryValue(); }
  static UserDefaultsClient previewValue() { return inMemoryValue(); }
  static UserDefaultsClient inMemoryValue();
};
