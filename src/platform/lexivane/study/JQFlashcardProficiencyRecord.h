#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <string>

// One mark given to a card: 100 "I know it", 0 "I don't know it" (other levels are kept
// as given).
struct JQFlashcardProficiencyRecord {
  JQFlashcardProficiencyRecord() = default;
  JQFlashcardProficiencyRecord(std::string uuid, std::string deckUuid, std::string cardUuid, std::int32_t level,
                               Date markedDate)
      : uuid(std::move(uuid)), deckUuid(std::move(deckUuid)), cardUuid(std::move(cardUuid)), level(level),
        markedDate(markedDate)
  {
  }

  std::string uuid;
  std::string deckUuid;
  std::string cardUuid;
  std::int32_t level = 0;
  Date markedDate;
};
