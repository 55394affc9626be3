#include "platform/lexivane/remote/RemoteService.h"

#include <algorithm>

bool RemoteService::isValidBookId(std::string_view id)
{
  const auto plain = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  return !id.empty() && plain(id.front()) &&
         std::ranges::all_of(id, [&](char c) { return plain(c) || c == '.' || c == '_' || c == '-'; });
}
