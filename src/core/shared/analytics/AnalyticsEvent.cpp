#include "core/shared/analytics/AnalyticsEvent.h"

#include <array>
#include <unordered_map>

namespace {

#define LEXISHELF_ANALYTICS_NAME(event) std::string_view(#event),
constexpr std::array names{LEXISHELF_ANALYTICS_EVENTS(LEXISHELF_ANALYTICS_NAME)};
#undef LEXISHELF_ANALYTICS_NAME

#define LEXISHELF_ANALYTICS_VALUE(event) AnalyticsEvent::event,
constexpr std::array events{LEXISHELF_ANALYTICS_EVENTS(LEXISHELF_ANALYTICS_VALUE)};
#undef LEXISHELF_ANALYTICS_VALUE

static_assert(names.size() == events.size());

} // namespace

std::string_view name(AnalyticsEvent event) { return names.at(static_cast<std::size_t>(event)); }

std::optional<AnalyticsEvent> analyticsEvent(std::string_view name)
{
  static const auto byName = [] {
    std::unordered_map<std::string_view, AnalyticsEvent> map;
    for (std::size_t i = 0; i < names.size(); ++i)
      map.emplace(names[i], events[i]);
    return map;
  }();
  const auto found = byName.find(name);
  if (found == byName.end())
    return std::nullopt;
  return found->second;
}

std::span<const AnalyticsEvent> allAnalyticsEvents() { return events; }
