#pragma once

#include "platform/lexivane/study/JQAskwynEnrichmentToken.h"

#include <cstdint>
#include <map>

// The account's state of each question set: 0 incomplete, 1 complete, 2 incorrect,
// 3 correct; an unknown set is incomplete.
class JQAskwynEnrichmentStatusCollection {
public:
  explicit JQAskwynEnrichmentStatusCollection(std::map<std::int32_t, std::int32_t> states)
      : states_(std::move(states))
  {
  }

  std::int32_t getState(JQAskwynEnrichmentToken token) const
  {
    const auto found = states_.find(token.id);
    return found == states_.end() ? 0 : found->second;
  }

private:
  std::map<std::int32_t, std::int32_t> states_;
};
