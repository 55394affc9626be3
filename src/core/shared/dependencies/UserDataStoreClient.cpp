#include "core/shared/dependencies/UserDataStoreClient.h"

#include "platform/dependencies/DependencyValues.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/accounts/LexivaneSession.h"
#include "platform/lexivane/accounts/Session.h"
#include "platform/lexivane/accounts/User.h"
#include "platform/lexivane/books/UserDataStore.h"

namespace {

using Queries = UserDataStoreClient::Queries;

// The data store of the session's current user; none without a session, a user or a
// signed-in account.
std::shared_ptr<UserDataStore> currentStore(const char* endpoint)
{
  assertMainThread(endpoint);
  const auto session = LexivaneSession::shared();
  const auto user = session ? session->user() : nullptr;
  return user ? user->dataStore() : nullptr;
}

UserDataStoreClient makeLiveStoreClient()
{
  return {
      .recentTocSearches =
          [](std::int32_t max) {
            const auto store = currentStore("UserDataStoreClient.recentTocSearches");
            return store ? store->recentTocSearches(max) : Queries();
          },
      .pushTocSearch =
          [](const std::string& query) {
            if (const auto store = currentStore("UserDataStoreClient.pushTocSearch"))
              store->pushTocSearch(query);
          },
      .pushBookSearch =
          [](const std::string& query, const std::shared_ptr<Book>& book) {
            if (const auto store = currentStore("UserDataStoreClient.pushBookSearch"))
              store->pushBookSearch(query, book);
          },
      .pushLibraryContentSearch =
          [](const std::string& query) {
            if (const auto store = currentStore("UserDataStoreClient.pushLibraryContentSearch"))
              store->pushLibraryContentSearch(query);
          },
      .recentBookSearches =
          [](std::int32_t max, const std::shared_ptr<Book>& book) {
            const auto store = currentStore("UserDataStoreClient.recentBookSearches");
            return store ? store->recentBookSearches(max, book) : Queries();
          },
      .recentLibraryContentSearches =
          [](std::int32_t max) {
            const auto store = currentStore("UserDataStoreClient.recentLibraryContentSearches");
            return store ? store->recentLibraryContentSearches(max) : Queries();
          },
  };
}

} // namespace

UserDataStoreClient DependencyKey<UserDataStoreClient>::liveValue()
{
  static const UserDataStoreClient shared = makeLiveStoreClient();
  return shared;
}

const UserDataStoreClient& userDataStore(const DependencyValues& values) { return values.get<UserDataStoreClient>(); }

void setUserDataStore(DependencyValues& values, UserDataStoreClient client) { values.set(std::move(client)); }
