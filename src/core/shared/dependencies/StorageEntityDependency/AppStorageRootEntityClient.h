#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class StorageEntity;

// The root of Lexivane's storage tree (the session's appStorage). Read by its type; it
// has no named key. Every call of the live value looks the root up again; without a
// root the getters answer false, empty text, no bytes or no entity and the setters do
// nothing. Lexivane's success flag of a write is dropped. Main thread.
struct AppStorageRootEntityClient {
  using Bytes = std::vector<std::uint8_t>;

  std::function<bool(const std::string&)> getBool =
      unimplemented<bool(const std::string&)>(DECLARATION("AppStorageRootEntityClient.getBool"), false);
  std::function<void(bool, const std::string&)> setBool =
      unimplemented<void(bool, const std::string&)>(DECLARATION("AppStorageRootEntityClient.setBool"));
  std::function<std::string(const std::string&)> getText = unimplemented<std::string(const std::string&)>(
      DECLARATION("AppStorageRootEntityClient.getText"), std::string());
  std::function<void(const std::string&, const std::string&)> setText =
      unimplemented<void(const std::string&, const std::string&)>(DECLARATION("AppStorageRootEntityClient.setText"));
  std::function<Bytes(const std::string&)> getBinary =
      unimplemented<Bytes(const std::string&)>(DECLARATION("AppStorageRootEntityClient.getBinary"), Bytes());
  std::function<void(const Bytes&, const std::string&)> set =
      unimplemented<void(const Bytes&, const std::string&)>(DECLARATION("AppStorageRootEntityClient.set"));
  std::function<std::shared_ptr<StorageEntity>(const std::string&)> getOrCreateChild =
      unimplemented<std::shared_ptr<StorageEntity>(const std::string&)>(
          DECLARATION("AppStorageRootEntityClient.getOrCreateChild"), placeholder(std::shared_ptr<StorageEntity>()));
  std::function<void(const std::string&)> removeAttribute =
      unimplemented<void(const std::string&)>(DECLARATION("AppStorageRootEntityClient.removeAttribute"));
};

// Tests and previews get the all-default client: getters answer their defaults silently,
// the other endpoints report their use and keep nothing.
template <>
struct DependencyKey<AppStorageRootEntityClient> {
  static AppStorageRootEntityClient liveValue();
  static AppStorageRootEntityClient testValue() { return AppStorageRootEntityClient(); }
  static AppStorageRootEntityClient previewValue() { return AppStorageRootEntityClient(); }
};
