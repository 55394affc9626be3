#pragma once

#include "platform/speech/AVSpeechSynthesisVoice.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What speaks: espeak-ng in the application, FakeSpeechEngine under test. Events come
// on the main thread.
class SpeechEngine {
public:
  struct Events {
    // Byte offset and length of the word about to be spoken, in the text given.
    std::function<void(std::size_t location, std::size_t length)> word;
    // The text has been spoken to its end.
    std::function<void()> finished;
    // Nothing can be heard (no sound output to play on); no other event follows.
    std::function<void()> failed;
  };

  // The espeak-ng engine; under test the FakeSpeechEngine.
  static SpeechEngine& shared();

  virtual ~SpeechEngine() = default;
  virtual std::vector<AVSpeechSynthesisVoice> voices() = 0;
  // Replaces whatever is being spoken; no events of the earlier text arrive afterwards.
  virtual void speak(const std::string& text, const std::string& voiceIdentifier, int wordsPerMinute, int pitch,
                     Events events) = 0;
  // Silences at once; no further events.
  virtual void stop() = 0;
};
