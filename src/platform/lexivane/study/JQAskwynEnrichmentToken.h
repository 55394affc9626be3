#pragma once

#include <cstdint>

// One question set of a book's study questions.
struct JQAskwynEnrichmentToken {
  std::int32_t id = 0;
  bool operator==(const JQAskwynEnrichmentToken& other) const { return id == other.id; }
};
