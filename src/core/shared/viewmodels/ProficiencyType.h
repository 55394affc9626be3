#pragma once

#include <cstdint>
#include <optional>

struct JQFlashcardCardRecord;

// A card's mark; the raw values are the levels the flashcards service stores.
enum class ProficiencyType : std::int64_t { unknown = -1, iKnowIt = 100, iDontKnowIt = 0 };

// The mark of exactly that level; none for any other level (50 is no mark).
std::optional<ProficiencyType> proficiencyType(std::int64_t rawValue);

// A card's current mark: the first of its marks, unknown without marks or for a level
// that is no mark.
ProficiencyType latestProficiencyLevel(const JQFlashcardCardRecord& card);
