#pragma once

#include "platform/lexivane/books/JQBookTextRange.h"

// What the speech controller reports, on the main thread, in the order it happens.
class JQBookSpeechControllerDelegate {
public:
  virtual ~JQBookSpeechControllerDelegate() = default;
  // A text block (a paragraph, or what is left of it from where reading started) begins.
  virtual void beginSpeakingTextBlock(const JQBookTextRange& blockRange) = 0;
  // The word `range` of the block `blockRange` is about to be spoken.
  virtual void willSpeakTextRangeOfBlock(const JQBookTextRange& range, const JQBookTextRange& blockRange) = 0;
  virtual void endSpeakingTextBlock(const JQBookTextRange& blockRange) = 0;
  // Speech begins or goes on after a pause.
  virtual void speakingStarted() = 0;
  // The run has ended: `finished` is true when the book's text ran out, false when it
  // was stopped or could not start (no voice installed).
  virtual void speakingStopped(bool finished) = 0;
  virtual void speakingPaused() = 0;
  virtual void automaticallyScrollChanged(bool automaticallyScroll) = 0;
};
