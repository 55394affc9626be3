#pragma once

#include "platform/lexivane/viewer/speech/JQBookSpeechControllerDelegate.h"

#include <memory>

// What the controller is given as its delegate: it forwards every report to `delegate`,
// which it holds weakly, so a delegate that has gone away hears nothing.
class JQBookSpeechControllerCallback {
public:
  explicit JQBookSpeechControllerCallback(std::weak_ptr<JQBookSpeechControllerDelegate> delegate)
      : delegate_(std::move(delegate))
  {
  }

  std::shared_ptr<JQBookSpeechControllerDelegate> delegate() const { return delegate_.lock(); }

  void beginSpeakingTextBlock(const JQBookTextRange& blockRange) const;
  void willSpeakTextRangeOfBlock(const JQBookTextRange& range, const JQBookTextRange& blockRange) const;
  void endSpeakingTextBlock(const JQBookTextRange& blockRange) const;
  void speakingStarted() const;
  void speakingStopped(bool finished) const;
  void speakingPaused() const;
  void automaticallyScrollChanged(bool automaticallyScroll) const;

private:
  std::weak_ptr<JQBookSpeechControllerDelegate> delegate_;
};
