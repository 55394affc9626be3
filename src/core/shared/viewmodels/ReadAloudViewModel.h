#pragma once

#include "core/shared/analytics/AnalyticsLoggable.h"
#include "core/shared/viewmodels/LanguageItem.h"
#include "core/shared/viewmodels/VoiceListSection.h"
#include "platform/appkit/graphics/AppKitTypes.h"
#include "platform/dependencies/Dependency.h"
#include "platform/foundation/NSObject.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechControllerDelegate.h"
#include "platform/reactive/AnyCancellable.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ObservableObject.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/reactive/Published.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class BookViewModel;
class JQBookLocation;
class JQBookSpeechController;
class NSImage;
class SpeechControllerProtocol;
struct TovarinUserStorageEntityClient;

// Read aloud in one reader: turns the player's commands into speech-controller calls,
// follows the controller's reports, keeps the page following the speech until the user
// moves it, keeps the paused position on the page shown until the first start, and
// holds the speed, voice and reading mode with their storage. Without a speech
// controller every command does nothing. Made with make(); main thread only.
class ReadAloudViewModel : public NSObject,
                           public ObservableObject,
                           public AnalyticsLoggable,
                           public JQBookSpeechControllerDelegate {
public:
  using ScrollingState = std::optional<std::pair<CGPoint, bool>>;
  using OptionalLocation = std::optional<JQBookLocation>;

  static constexpr const char* readingSpeedKey = "readAloud_readingSpeedKey";
  static constexpr const char* readingVoiceKeyPrefix = "readAloud_readingVoiceKey_";
  static constexpr const char* simplifiedContentFilteringKey = "readAloud_simplifiedContentFilteringKey";
  static constexpr double speedStep = 0.1;
  static constexpr double speedAnalyticsDebounce = 1.0;
  static constexpr double locationThrottle = 1.0;

  static std::shared_ptr<ReadAloudViewModel> make(std::shared_ptr<BookViewModel> bookViewModel,
                                                  std::shared_ptr<JQBookSpeechController> speechController);
  static std::shared_ptr<ReadAloudViewModel> make(std::shared_ptr<BookViewModel> bookViewModel,
                                                  std::shared_ptr<SpeechControllerProtocol> speechController);

  // Reads the stored settings and builds the lists; the bindings and the controller's
  // set-up follow in didMake, once the model is owned.
  ReadAloudViewModel(std::shared_ptr<BookViewModel> bookViewModel,
                     std::shared_ptr<SpeechControllerProtocol> speechController);
  // Without book and controller: the defaults, no storage, no bindings.
  ReadAloudViewModel();
  ~ReadAloudViewModel() override;
  void didMake() override;

  virtual void readAloud(const JQBookLocation& location);
  // Stops speech and lets go of the controller.
  virtual void stopReadAloud();
  virtual void refreshVoiceList();
  // One step faster or slower, kept within the controller's bounds.
  virtual void increaseSpeed();
  virtual bool canIncreaseSpeed() const;
  virtual void decreaseSpeed();
  virtual bool canDecreaseSpeed() const;
  virtual void turnOffReadAloud();
  virtual void playPauseButtonTapHandler();
  virtual void startSpeaking();
  virtual void pauseSpeaking();
  virtual void jumpBackButtonTapHandler();
  virtual void jumpForwardButtonTapHandler();
  virtual void recenter();
  virtual void readFromHere();
  virtual void bindReaderEvents(const Observable<void>& willBeginScrollZoom, const Observable<void>& swipedToChangePage,
                                const Observable<CGPoint>& willBeginScrollDragging,
                                const Observable<std::tuple<CGPoint, CGSize>>& didEndScrollDragging,
                                const Observable<OptionalLocation>& locationDidChange);
  // While speaking, unless the controller itself is turning the page, stops following
  // the page.
  virtual void stopAutoScrollOnManualNavigation();
  virtual void updateChapterTitle(const JQBookLocation& location);
  virtual void updateIsReading();
  virtual void applySpeechRate(CGFloat speed);
  virtual void updateVoiceList(const std::optional<std::string>& language);

  void beginSpeakingTextBlock(const JQBookTextRange& blockRange) override;
  void willSpeakTextRangeOfBlock(const JQBookTextRange& range, const JQBookTextRange& blockRange) override;
  void endSpeakingTextBlock(const JQBookTextRange& blockRange) override;
  void speakingStarted() override;
  void speakingStopped(bool finished) override;
  void speakingPaused() override;
  void automaticallyScrollChanged(bool automaticallyScroll) override;

  bool isPDFBook() const;
  // The engine rate a speed maps to (0.5 -> 0.4333.., 1.0 -> 0.5, 4.0 -> 0.9).
  static double speechRate(CGFloat speed);

  const AnyPublisher<void>& requestingTurnOffReadAloud();
  const AnyPublisher<void>& requestingLearnMoreAboutVoiceOver();
  const AnyPublisher<void>& requestingLeaveFeedback();

  const std::shared_ptr<BookViewModel>& bookViewModel() const { return bookViewModel_; }
  const std::shared_ptr<SpeechControllerProtocol>& speechController() const { return speechController_; }
  const std::string& readingVoiceKey() const { return readingVoiceKey_; }
  const std::string& bookContentLanguage() const { return bookContentLanguage_; }

  Published<std::shared_ptr<NSImage>> bookCoverImage;
  Published<bool> isReading{this, false};
  Published<bool> simplifiedContentFiltering{this, false};
  Published<CGFloat> readingSpeed{this, 0.0};
  Published<std::string> readingVoice{this, ""};
  Published<std::vector<LanguageItem>> languageList{this, {}};
  Published<LanguageItem> selectedLanguage{this, LanguageItem{""}};
  Published<std::vector<VoiceListSection>> voiceList{this, {}};
  Published<bool> automaticallyScrolls{this, false};
  Published<bool> initialBehavior{this, true};
  Published<ScrollingState> scrollingState{this, std::nullopt};
  Published<std::string> chapterTitle{this, ""};

  PassthroughSubject<void> _requestingTurnOffReadAloud;
  // Speech stopped because nothing can be heard (no sound output); the player says so.
  PassthroughSubject<void> soundUnavailable;
  PassthroughSubject<void> _requestingLearnMoreAboutVoiceOver;
  PassthroughSubject<void> _requestingLeaveFeedback;

private:
  std::weak_ptr<ReadAloudViewModel> weakSelf();
  const TovarinUserStorageEntityClient& userStore() const;
  AnalyticsParameters bookParameters() const;
  void readReadingMode();
  void readSpeed();
  void readVoice();
  void bindSettings();
  void startCoverTask();
  void storeReadingMode(bool simplified);
  void turnOnFollowingAtFirstStart();
  void stepSpeed(CGFloat step);

  std::optional<AnyPublisher<void>> requestingTurnOffReadAloud_;
  std::optional<AnyPublisher<void>> requestingLearnMoreAboutVoiceOver_;
  std::optional<AnyPublisher<void>> requestingLeaveFeedback_;
  DEPENDENCY(TovarinUserStorageEntityClient, userStore_);
  std::shared_ptr<BookViewModel> bookViewModel_;
  std::shared_ptr<SpeechControllerProtocol> speechController_;
  std::string readingVoiceKey_;
  std::vector<AnyCancellable> subscriptions_;
  std::string bookContentLanguage_;
  // The voice chosen at creation, handed to the controller again once it is set up.
  std::string initialVoice_;
  bool made_ = false;
};
