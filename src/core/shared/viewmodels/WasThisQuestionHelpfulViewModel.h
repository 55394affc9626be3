#pragma once

#include "core/shared/viewmodels/WasThisQuestionHelpfulItem.h"

#include <string>
#include <vector>

// The feedback on one study question: the options with their ticks, and what the person
// wrote besides.
class WasThisQuestionHelpfulViewModel {
public:
  std::vector<WasThisQuestionHelpfulItem> items;
  std::string additionalFeedback;
};
