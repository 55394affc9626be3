#pragma once

#include <string>

// The store keys a collection by its account and its id in that account. Both are free
// text, so each is escaped: no two (account, collection) pairs share a key.
namespace CollectionKeys {

std::string key(const std::string& accountId, const std::string& collectionId);
// The collection's id in its account; "" for text that is not a key.
std::string collectionId(const std::string& key);

} // namespace CollectionKeys
