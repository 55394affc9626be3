#pragma once

#include <memory>
#include <string>

class JQBookLocation;
class JQBookSpeechController;
class JQBookSpeechControllerCallback;
class JQBookSpeechFilterOptions;

// What read aloud asks of the framework's speech controller. The framework's controller
// is made to conform through `conforming`; tests give their own. Main thread.
class SpeechControllerProtocol {
public:
  virtual ~SpeechControllerProtocol() = default;

  // The framework's controller behind this protocol; none for null.
  static std::shared_ptr<SpeechControllerProtocol> conforming(std::shared_ptr<JQBookSpeechController> controller);

  virtual bool isSpeaking() const = 0;
  virtual bool isPaused() const = 0;
  virtual bool isTurningPage() const = 0;
  // The last run stopped because nothing could be heard (no sound output).
  virtual bool isSoundUnavailable() const = 0;

  virtual void playbackIsInitiallyPaused(bool paused) = 0;
  virtual void playFromLocation(const JQBookLocation& location) = 0;
  virtual void playFromPageStart() = 0;
  virtual void playFromScrollLocation() = 0;
  virtual void pauseSpeaking() = 0;
  virtual void resumeSpeaking() = 0;
  virtual void stopSpeaking() = 0;
  virtual void skipBack() = 0;
  virtual void skipForward() = 0;
  virtual void scrollToHighlight() = 0;

  virtual double getSpeechRate() const = 0;
  virtual void setSpeechRate(double rate) = 0;
  // On the scale of the reading speed (1.0 normal).
  virtual double getMinimumSpeechRate() const = 0;
  virtual double getMaximumSpeechRate() const = 0;

  virtual std::string getVoice() const = 0;
  virtual void setVoice(const std::string& identifier) = 0;
  virtual std::string getContentLanguage() const = 0;

  virtual bool getAutomaticallyScroll() const = 0;
  virtual void setAutomaticallyScroll(bool automaticallyScroll) = 0;

  virtual void setFilterOptions(const JQBookSpeechFilterOptions& options) = 0;
  virtual void setDelegate(std::shared_ptr<JQBookSpeechControllerCallback> callback) = 0;
  virtual void clearDelegate() = 0;

  // The calls the view model makes most, each asserting the main thread.
  float minimumRate() const;
  float maximumRate() const;
  void setRate(double rate);
  void turnOnAutoScroll();
  void turnOffAutoScroll();
  bool isAutoScrollOn() const;
};
