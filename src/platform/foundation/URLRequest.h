#pragma once

#include "platform/foundation/URL.h"

#include <map>
#include <string>

// What to load: an address with its cache policy, time-out and extra header fields.
struct URLRequest {
  enum class CachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData };

  explicit URLRequest(URL url, CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy,
                      double timeoutInterval = 60)
      : url(std::move(url)), cachePolicy(cachePolicy), timeoutInterval(timeoutInterval)
  {
  }

  URL url;
  CachePolicy cachePolicy;
  double timeoutInterval;
  // Field name -> value, e.g. "User-Agent".
  std::map<std::string, std::string> allHTTPHeaderFields;

  void setValue(const std::string& value, const std::string& field) { allHTTPHeaderFields[field] = value; }
  bool operator==(const URLRequest&) const = default;
};
