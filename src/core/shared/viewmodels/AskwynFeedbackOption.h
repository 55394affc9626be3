#pragma once

#include <array>
#include <string>

// What a person can say about one study question that did not help them.
enum class AskwynFeedbackOption {
  iThinkTheCorrectAnswerIsWrong,
  iThinkMyAnswerIsAlsoCorrect,
  theQuestionIsUnclearToMe,
  iDontThinkTheQuestionIsRelevantToTheMaterial
};

// Every option, in the order they are offered.
inline constexpr std::array<AskwynFeedbackOption, 4> allAskwynFeedbackOptions{
    AskwynFeedbackOption::iThinkTheCorrectAnswerIsWrong, AskwynFeedbackOption::iThinkMyAnswerIsAlsoCorrect,
    AskwynFeedbackOption::theQuestionIsUnclearToMe,
    AskwynFeedbackOption::iDontThinkTheQuestionIsRelevantToTheMaterial};

// The option as the person reads it, localised.
std::string description(AskwynFeedbackOption option);
