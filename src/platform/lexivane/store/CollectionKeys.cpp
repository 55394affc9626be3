#include "platform/lexivane/store/CollectionKeys.h"

#include "platform/foundation/PercentEncoding.h"

namespace {

std::string escaped(const std::string& text)
{
  std::string out;
  for (char c : text)
    out += c == '%' ? "%25" : c == '/' ? "%2F" : std::string(1, c);
  return out;
}

} // namespace

namespace CollectionKeys {

std::string key(const std::string& accountId, const std::string& collectionId)
{
  return escaped(accountId) + "/" + escaped(collectionId);
}

std::string collectionId(const std::string& key)
{
  const auto slash = key.find('/');
  return slash == std::string::npos ? "" : PercentEncoding::decodeBytes(std::string_view(key).substr(slash + 1));
}

} // namespace CollectionKeys
