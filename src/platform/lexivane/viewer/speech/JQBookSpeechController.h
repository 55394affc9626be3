#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechControllerCallback.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechFilterOptions.h"

#include <memory>
#include <string>

struct BookText;
class SpeechViewer;

// Reads an open book aloud, block by block from a location on, across chapters, through
// the speech stand-in; marks the word being spoken in the viewer and, while automatic
// scrolling is on, keeps it in view. Main thread only. Reports go to the callback object
// on later turns of the main queue, in the order things happen; no errors are reported.
class JQBookSpeechController {
public:
  // `dcLanguage`: the book's dc:language ("" when it has none).
  JQBookSpeechController(std::shared_ptr<const BookText> text, const std::string& dcLanguage,
                         std::weak_ptr<SpeechViewer> viewer);
  ~JQBookSpeechController();
  JQBookSpeechController(const JQBookSpeechController&) = delete;
  JQBookSpeechController& operator=(const JQBookSpeechController&) = delete;

  // A run exists: speaking, paused, or positioned and waiting to start.
  bool isSpeaking() const;
  bool isPaused() const;
  // While the viewer is turning or scrolling to follow the speech.
  bool isTurningPage() const;
  // The last run ended because nothing could be heard (no sound output): it was
  // reported as stopped, unfinished. A later play command tries again.
  bool isSoundUnavailable() const;

  // True: the play commands below only position a paused run; resumeSpeaking starts it.
  void playbackIsInitiallyPaused(bool paused);
  // Replaces any run. Reading starts at the word holding the location; a location of
  // another book or outside it is ignored. Without an installed voice nothing is said
  // and speakingStopped(false) is reported.
  void playFromLocation(const JQBookLocation& location);
  void playFromPageStart();
  // From the first location visible in the viewer.
  void playFromScrollLocation();
  void pauseSpeaking();
  void resumeSpeaking();
  void stopSpeaking();
  // One block back; at the book's first block, that block again from its start.
  void skipBack();
  // One block on; past the last block the run ends as if the text had run out.
  void skipForward();
  // Shows the words being spoken (the block's start before any was spoken).
  void scrollToHighlight();

  // The engine's rate, 0 to 1 with 0.5 normal; the stand-in's utterance rate. A change
  // while speaking applies from the word being spoken.
  double getSpeechRate() const;
  void setSpeechRate(double rate);
  // The slowest and fastest reading speeds, as multiples of the normal speed.
  double getMinimumSpeechRate() const { return 0.5; }
  double getMaximumSpeechRate() const { return 4.0; }

  // The voice chosen, also one that is not installed; without a choice ("" is none),
  // the default voice of the content language. Speech uses the chosen voice when it is
  // installed, else the content language's default voice, else the first voice.
  std::string getVoice() const;
  void setVoice(const std::string& identifier);
  // The book's dc:language as a tag ("en-US"); "en-US" when it names no language.
  std::string getContentLanguage() const;

  // On at first. Each change is reported through automaticallyScrollChanged.
  bool getAutomaticallyScroll() const;
  void setAutomaticallyScroll(bool automaticallyScroll);

  // Applies from the next block on.
  void setFilterOptions(const JQBookSpeechFilterOptions& options);

  void setDelegate(std::shared_ptr<JQBookSpeechControllerCallback> callback);
  // No reports after this, also none already under way.
  void clearDelegate();

  struct State;

private:
  std::shared_ptr<State> state_;
};
