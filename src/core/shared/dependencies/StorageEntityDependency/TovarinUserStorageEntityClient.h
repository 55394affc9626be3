#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class StorageEntity;

// The signed-in account's storage: the child of the storage root named by the user's
// tovarinUserGuid, made on first use. While nobody is signed in there is no entity:
// the getters answer false, 0, 0.0, empty text or no entity and the setters do nothing.
// Lexivane's success flag of a write is dropped. Keys and child names are the callers'.
// Main thread.
struct TovarinUserStorageEntityClient {
  std::function<bool(const std::string&)> getBool =
      unimplemented<bool(const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.getBool"), false);
  std::function<void(bool, const std::string&)> setBool =
      unimplemented<void(bool, const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.setBool"));
  std::function<double(const std::string&)> getFloat =
      unimplemented<double(const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.getFloat"), 0.0);
  std::function<void(double, const std::string&)> setFloat =
      unimplemented<void(double, const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.setFloat"));
  std::function<std::string(const std::string&)> getText = unimplemented<std::string(const std::string&)>(
      DECLARATION("TovarinUserStorageEntityClient.getText"), std::string());
  std::function<void(const std::string&, const std::string&)> setText =
      unimplemented<void(const std::string&, const std::string&)>(
          DECLARATION("TovarinUserStorageEntityClient.setText"));
  std::function<void(std::int64_t, const std::string&)> setInt =
      unimplemented<void(std::int64_t, const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.setInt"));
  std::function<std::int64_t(const std::string&)> getInt = unimplemented<std::int64_t(const std::string&)>(
      DECLARATION("TovarinUserStorageEntityClient.getInt"), std::int64_t{0});
  std::function<std::shared_ptr<StorageEntity>(const std::string&)> getOrCreateChild =
      unimplemented<std::shared_ptr<StorageEntity>(const std::string&)>(
          DECLARATION("TovarinUserStorageEntityClient.getOrCreateChild"),
          placeholder(std::shared_ptr<StorageEntity>()));
  std::function<bool(const std::string&)> hasAttribute =
      unimplemented<bool(const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.hasAttribute"), false);
  std::function<std::shared_ptr<StorageEntity>(const std::string&)> find =
      unimplemented<std::shared_ptr<StorageEntity>(const std::string&)>(
          DECLARATION("TovarinUserStorageEntityClient.find"), placeholder(std::shared_ptr<StorageEntity>()));
  std::function<void(const std::string&)> removeChild =
      unimplemented<void(const std::string&)>(DECLARATION("TovarinUserStorageEntityClient.removeChild"));
};

class DependencyValues;
const TovarinUserStorageEntityClient& tovarinUserStore(const DependencyValues& values);
void setTovarinUserStore(DependencyValues& values, TovarinUserStorageEntityClient client);

// Tests and previews get the all-default client: getters answer their defaults silently,
// the other endpoints report their use and keep nothing.
template <>
struct DependencyKey<TovarinUserStorageEntityClient> {
  static TovarinUserStorageEntityClient liveValue();
  static TovarinUserStorageEntityClient testValue() { return TovarinUserStorageEntityClient(); }
  static TovarinUserStorageEntityClient previewValue() { return TovarinUserStorageEntityClient(); }
};
