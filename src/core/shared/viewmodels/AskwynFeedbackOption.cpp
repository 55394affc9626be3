#include "core/shared/viewmodels/AskwynFeedbackOption.h"

#include "platform/foundation/Localization.h"

std::string description(AskwynFeedbackOption option)
{
  switch (option) {
  case AskwynFeedbackOption::iThinkTheCorrectAnswerIsWrong:
    return NSLocalizedString("I think the correct answer is wrong");
  case AskwynFeedbackOption::iThinkMyAnswerIsAlsoCorrect:
    return NSLocalizedString("I think my answer is also correct");
  case AskwynFeedbackOption::theQuestionIsUnclearToMe:
    return NSLocalizedString("The question is unclear to me");
  case AskwynFeedbackOption::iDontThinkTheQuestionIsRelevantToTheMaterial:
    return NSLocalizedString("I don't think the question is relevant to the material");
  }
  return {};
}
