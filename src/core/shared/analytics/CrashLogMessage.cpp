#include "core/shared/analytics/CrashLogMessage.h"

#include <array>
#include <unordered_map>

namespace {

#define LEXISHELF_CRASH_LOG_NAME(message) std::string_view(#message),
constexpr std::array messageNames{LEXISHELF_CRASH_LOG_MESSAGES(LEXISHELF_CRASH_LOG_NAME)};
#undef LEXISHELF_CRASH_LOG_NAME

#define LEXISHELF_CRASH_LOG_VALUE(message) CrashLogMessage::message,
constexpr std::array messages{LEXISHELF_CRASH_LOG_MESSAGES(LEXISHELF_CRASH_LOG_VALUE)};
#undef LEXISHELF_CRASH_LOG_VALUE

static_assert(messageNames.size() == messages.size());

} // namespace

std::string_view name(CrashLogMessage message) { return messageNames.at(static_cast<std::size_t>(message)); }

std::optional<CrashLogMessage> crashLogMessage(std::string_view name)
{
  static const auto byName = [] {
    std::unordered_map<std::string_view, CrashLogMessage> map;
    for (std::size_t i = 0; i < messageNames.size(); ++i)
      map.emplace(messageNames[i], messages[i]);
    return map;
  }();
  const auto found = byName.find(name);
  if (found == byName.end())
    return std::nullopt;
  return found->second;
}

std::span<const CrashLogMessage> allCrashLogMessages() { return messages; }
