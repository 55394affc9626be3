#include "platform/lexivane/viewer/speech/JQBookSpeechControllerCallback.h"

void JQBookSpeechControllerCallback::beginSpeakingTextBlock(const JQBookTextRange& blockRange) const
{
  if (auto strong = delegate_.lock())
    strong->beginSpeakingTextBlock(blockRange);
}

void JQBookSpeechControllerCallback::willSpeakTextRangeOfBlock(const JQBookTextRange& range,
                                                               const JQBookTextRange& blockRange) const
{
  if (auto strong = delegate_.lock())
    strong->willSpeakTextRangeOfBlock(range, blockRange);
}

void JQBookSpeechControllerCallback::endSpeakingTextBlock(const JQBookTextRange& blockRange) const
{
  if (auto strong = delegate_.lock())
    strong->endSpeakingTextBlock(blockRange);
}

void JQBookSpeechControllerCallback::speakingStarted() const
{
  if (auto strong = delegate_.lock())
    strong->speakingStarted();
}

void JQBookSpeechControllerCallback::speakingStopped(bool finished) const
{
  if (auto strong = delegate_.lock())
    strong->speakingStopped(finished);
}

void JQBookSpeechControllerCallback::speakingPaused() const
{
  if (auto strong = delegate_.lock())
    strong->speakingPaused();
}

void JQBookSpeechControllerCallback::automaticallyScrollChanged(bool automaticallyScroll) const
{
  if (auto strong = delegate_.lock())
    strong->automaticallyScrollChanged(automaticallyScroll);
}
