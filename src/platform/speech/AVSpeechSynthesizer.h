#pragma once

#include "platform/speech/AVSpeechUtterance.h"

#include <cstddef>
#include <deque>
#include <memory>

class AVSpeechSynthesizer;


// What the synthesizer tells while it speaks; on the main thread.
class AVSpeechSynthesizerDelegate {
public:
  virtual ~AVSpeechSynthesizerDelegate() = default;
  virtual void didStart(AVSpeechSynthesizer&, const AVSpeechUtterance&) {}
  // The word at [location, location + length) (UTF-8 bytes of the speech string).
  virtual void willSpeakRangeOfSpeechString(AVSpeechSynthesizer&, std::size_t /*location*/, std::size_t /*length*/,
                                            const AVSpeechUtterance&)
  {
  }
  virtual void didPause(AVSpeechSynthesizer&, const AVSpeechUtterance&) {}
  virtual void didContinue(AVSpeechSynthesizer&, const AVSpeechUtterance&) {}
  virtual void didFinish(AVSpeechSynthesizer&, const AVSpeechUtterance&) {}
  virtual void didCancel(AVSpeechSynthesizer&, const AVSpeechUtterance&) {}
  // Nothing could be heard: there is no sound output. The queue is dropped.
  virtual void didFailToSpeak(AVSpeechSynthesizer&, const AVSpeechUtterance&) {}
};

// Speaks utterances one after another. Pausing stops the sound and resuming speaks on
// from the word that was interrupted.
class AVSpeechSynthesizer {
public:
  AVSpeechSynthesizer();
  ~AVSpeechSynthesizer();
  AVSpeechSynthesizer(const AVSpeechSynthesizer&) = delete;
  AVSpeechSynthesizer& operator=(const AVSpeechSynthesizer&) = delete;

  std::weak_ptr<AVSpeechSynthesizerDelegate> delegate;

  // Queued behind the utterances not yet spoken.
  void speak(const AVSpeechUtterance& utterance);
  bool pauseSpeaking();
  bool continueSpeaking();
  // Ends the current utterance (didCancel) and drops the queue.
  bool stopSpeaking();

  // True while an utterance is under way, also when paused.
  bool isSpeaking() const { return current_ != nullptr; }
  bool isPaused() const { return paused_; }

private:
  void startNext();
  void speakFrom(std::size_t offset);
  void wordReached(std::size_t location, std::size_t length);
  void finished();
  void failed();

  std::deque<AVSpeechUtterance> queue_;
  std::unique_ptr<AVSpeechUtterance> current_;
  bool paused_ = false;
  std::size_t resumeOffset_ = 0; // start of the word last reached
  std::size_t spokenFrom_ = 0;   // offset of the text handed to the engine
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};
