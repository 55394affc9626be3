#include "platform/appkit/graphics/detail/KitLog.h"

#include "platform/logging/Log.h"
#include "platform/logging/OSLog.h"

#include <map>
#include <string>

namespace detail {

void kitLog(const char* category, const std::string& message)
{
  static auto* handles = new std::map<std::string, OSLog>; // leaked: usable from late destructors
  auto found = handles->find(category);
  if (found == handles->end())
    found = handles->emplace(category, OSLog(Log::subsystem(), std::string("appkit.") + category)).first;
  found->second.write(OSLogType::error, message);
}

} // namespace detail
