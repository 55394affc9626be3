#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class StorageEntity;

// The device user's storage: the child of the storage root named by the user's
// anonymousUserGuid, made on first use. It never fails: without an entity the getters
// answer false, 0, 0.0, empty text or no entity, and the setters do nothing.
// Lexivane's success flag of a write is dropped. Keys and child names are the callers'.
// Main thread.
struct AnonymousUserStorageEntityClient {
  std::function<bool(const std::string&)> getBool =
      unimplemented<bool(const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.getBool"), false);
  std::function<void(bool, const std::string&)> setBool =
      unimplemented<void(bool, const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.setBool"));
  std::function<std::int64_t(const std::string&)> getInt = unimplemented<std::int64_t(const std::string&)>(
      DECLARATION("AnonymousUserStorageEntityClient.getInt"), std::int64_t{0});
  std::function<void(std::int64_t, const std::string&)> setInt =
      unimplemented<void(std::int64_t, const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.setInt"));
  std::function<std::string(const std::string&)> getText = unimplemented<std::string(const std::string&)>(
      DECLARATION("AnonymousUserStorageEntityClient.getText"), std::string());
  std::function<void(const std::string&, const std::string&)> setText =
      unimplemented<void(const std::string&, const std::string&)>(
          DECLARATION("AnonymousUserStorageEntityClient.setText"));
  std::function<double(const std::string&)> getFloat =
      unimplemented<double(const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.getFloat"), 0.0);
  std::function<void(double, const std::string&)> setFloat =
      unimplemented<void(double, const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.setFloat"));
  std::function<std::shared_ptr<StorageEntity>(const std::string&)> find =
      unimplemented<std::shared_ptr<StorageEntity>(const std::string&)>(
          DECLARATION("AnonymousUserStorageEntityClient.find"), placeholder(std::shared_ptr<StorageEntity>()));
  std::function<void(const std::string&)> removeChild =
      unimplemented<void(const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.removeChild"));
  std::function<void(const std::string&)> removeAttribute =
      unimplemented<void(const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.removeAttribute"));
  std::function<bool(const std::string&)> hasAttribute =
      unimplemented<bool(const std::string&)>(DECLARATION("AnonymousUserStorageEntityClient.hasAttribute"), false);
  std::function<std::shared_ptr<StorageEntity>(const std::string&)> getOrCreateChild =
      unimplemented<std::shared_ptr<StorageEntity>(const std::string&)>(
          DECLARATION("AnonymousUserStorageEntityClient.getOrCreateChild"),
          placeholder(std::shared_ptr<StorageEntity>()));
  // Empties the device user's entity (every attribute and child); nothing calls it yet.
  std::function<void()> clearStorageEntity =
      unimplemented<void()>(DECLARATION("AnonymousUserStorageEntityClient.clearStorageEntity"));
};

class DependencyValues;
const AnonymousUserStorageEntityClient& anonymousUserStore(const DependencyValues& values);
void setAnonymousUserStore(DependencyValues& values, AnonymousUserStorageEntityClient client);

// Tests and previews each get an in-memory store of their own, empty when the registry
// first asks for it and kept while the registry keeps the value; it has no children.
// Nothing is reported.
template <>
struct DependencyKey<AnonymousUserStorageEntityClient> {
  static AnonymousUserStorageEntityClient liveValue();
  static AnonymousUserStorageEntityClient testValue() { return inMemoryValue(); }
  static AnonymousUserStorageEntityClient previewValue() { return inMemoryValue(); }
  static AnonymousUserStorageEntityClient inMemoryValue();
};
