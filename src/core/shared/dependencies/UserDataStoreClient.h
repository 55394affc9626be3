#pragma once

#include "platform/dependencies/DependencyKey.h"
#include "platform/dependencies/Unimplemented.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Book;

// The signed-in user's recent searches in tables of contents, inside a book and across
// the library's content, kept by Lexivane's data store of the session's user. The live
// value looks the store up at every call; without a user or a store the pushes do
// nothing and the reads answer an empty list. Counts and lists pass unchanged. Main
// thread.
struct UserDataStoreClient {
  using Queries = std::vector<std::string>;

  std::function<Queries(std::int32_t)> recentTocSearches =
      unimplemented<Queries(std::int32_t)>(DECLARATION("UserDataStoreClient.recentTocSearches"), Queries());
  std::function<void(const std::string&)> pushTocSearch =
      unimplemented<void(const std::string&)>(DECLARATION("UserDataStoreClient.pushTocSearch"));
  std::function<void(const std::string&, const std::shared_ptr<Book>&)> pushBookSearch =
      unimplemented<void(const std::string&, const std::shared_ptr<Book>&)>(
          DECLARATION("UserDataStoreClient.pushBookSearch"));
  std::function<void(const std::string&)> pushLibraryContentSearch =
      unimplemented<void(const std::string&)>(DECLARATION("UserDataStoreClient.pushLibraryContentSearch"));
  std::function<Queries(std::int32_t, const std::shared_ptr<Book>&)> recentBookSearches =
      unimplemented<Queries(std::int32_t, const std::shared_ptr<Book>&)>(
          DECLARATION("UserDataStoreClient.recentBookSearches"), Queries());
  std::function<Queries(std::int32_t)> recentLibraryContentSearches =
      unimplemented<Queries(std::int32_t)>(DECLARATION("UserDataStoreClient.recentLibraryContentSearches"), Queries());
};

class DependencyValues;
const UserDataStoreClient& userDataStore(const DependencyValues& values);
void setUserDataStore(DependencyValues& values, UserDataStoreClient client);

// Tests and previews get the all-default client: the reads answer an empty list
// silently, the pushes report their use and keep nothing.
template <>
struct DependencyKey<UserDataStoreClient> {
  static UserDataStoreClient liveValue();
  static UserDataStoreClient testValue() { return UserDataStoreClient(); }
  static UserDataStoreClient previewValue() { return UserDataStoreClient(); }
};
