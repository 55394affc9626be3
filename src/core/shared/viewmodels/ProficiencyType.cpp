#include "core/shared/viewmodels/ProficiencyType.h"

#include "platform/lexivane/study/JQFlashcardCardRecord.h"

std::optional<ProficiencyType> proficiencyType(std::int64_t rawValue)
{
  switch (rawValue) {
  case -1:
    return ProficiencyType::unknown;
  case 100:
    return ProficiencyType::iKnowIt;
  case 0:
    return ProficiencyType::iDontKnowIt;
  default:
    return std::nullopt;
  }
}

ProficiencyType latestProficiencyLevel(const JQFlashcardCardRecord& card)
{
  if (card.proficiencies.empty())
    return ProficiencyType::unknown;
  return proficiencyType(card.proficiencies.front().level).value_or(ProficiencyType::unknown);
}
