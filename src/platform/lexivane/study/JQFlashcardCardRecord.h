#pragma once

#include "platform/lexivane/study/JQFlashcardContentRecord.h"
#include "platform/lexivane/study/JQFlashcardProficiencyRecord.h"

#include <string>
#include <vector>

// A card of a deck with its marks, the newest first (so the first is its current mark).
struct JQFlashcardCardRecord {
  std::string uuid;
  std::string deckUuid;
  JQFlashcardContentRecord front;
  JQFlashcardContentRecord back;
  std::vector<JQFlashcardProficiencyRecord> proficiencies;
};
