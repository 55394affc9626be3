#pragma once

#include "platform/foundation/Cancellable.h"
#include "platform/speech/SpeechEngine.h"

#include <vector>

// The engine under test: never makes a sound. It "speaks" on the virtual clock, one word
// every 60 / wordsPerMinute seconds, and records what it was given. Its voices: en-US,
// en-GB, fr-FR and fr-CA, one of the two fr-CA voices enhanced.
class FakeSpeechEngine : public SpeechEngine {
public:
  static FakeSpeechEngine& shared();

  struct Spoken {
    std::string text;
    std::string voiceIdentifier;
    int wordsPerMinute;
    int pitch;
  };
  const std::vector<Spoken>& spoken() const { return spoken_; }
  bool isSounding() const { return !pending_.empty(); }
  void setVoices(std::vector<AVSpeechSynthesisVoice> voices) { voices_ = std::move(voices); }
  // Without a sound output every text fails at once, as the live engine's does.
  void setCanPlay(bool canPlay) { canPlay_ = canPlay; }
  void reset();

  std::vector<AVSpeechSynthesisVoice> voices() override { return voices_; }
  void speak(const std::string& text, const std::string& voiceIdentifier, int wordsPerMinute, int pitch, Events events) override;
  void stop() override;

  static std::vector<AVSpeechSynthesisVoice> standardVoices();

private:
  std::vector<AVSpeechSynthesisVoice> voices_;
  std::vector<Spoken> spoken_;
  std::vector<Cancellable> pending_;
  bool canPlay_ = true;
};
