#pragma once

#include "core/shared/viewmodels/AskwynFeedbackOption.h"

// One option of the feedback on a study question, and whether it is ticked.
struct WasThisQuestionHelpfulItem {
  AskwynFeedbackOption feedbackOption;
  bool selected = false;

  friend bool operator==(const WasThisQuestionHelpfulItem&, const WasThisQuestionHelpfulItem&) = default;
};
