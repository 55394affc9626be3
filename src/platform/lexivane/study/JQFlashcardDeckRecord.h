#pragma once

#include "platform/foundation/Date.h"
#include "platform/lexivane/study/JQFlashcardCardRecord.h"
#include "platform/lexivane/study/JQFlashcardProficiencyRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A deck of flashcards. `cards` is filled only when one deck is fetched, in display
// order; `latestProficiencies` holds the newest mark of each marked card, in the same
// order; metadata["isbn"] is the id of the book the deck belongs to.
struct JQFlashcardDeckRecord {
  std::string uuid;
  std::string title;
  Date createdAt;
  std::int32_t cardCount = 0;
  std::vector<JQFlashcardCardRecord> cards;
  std::vector<JQFlashcardProficiencyRecord> latestProficiencies;
  std::map<std::string, std::string> metadata;
};
