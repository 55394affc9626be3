#include "core/shared/viewmodels/ReadAloudViewModel.h"

#include "core/shared/dependencies/StorageEntityDependency/TovarinUserStorageEntityClient.h"
#include "core/shared/viewmodels/BookViewModel.h"
#include "core/shared/viewmodels/SpeechControllerProtocol.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TaskHandle.h"
#include "platform/lexivane/books/Book.h"
#include "platform/lexivane/store/StorageEntity.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechControllerCallback.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechFilterOptions.h"
#include "platform/reactive/operators/CompactMap.h"
#include "platform/reactive/operators/Debounce.h"
#include "platform/reactive/operators/DistinctUntilChanged.h"
#include "platform/reactive/operators/Filter.h"
#include "platform/reactive/operators/Skip.h"
#include "platform/reactive/operators/TakeUntil.h"
#include "platform/reactive/operators/Throttle.h"
#include "platform/reactive/operators/WithLatestFrom.h"
#include "platform/speech/MPRemoteCommandCenter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* plainVoice = "com.apple.voice.compact.en-US.Samantha";
constexpr const char* plainVoiceKey = "reading_voice_key";
constexpr const char* defaultCoverAsset = "default_book_cover";

bool startsWith(const std::string& text, const std::string& prefix)
{
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Holds the model and its book while the cover loads, then hands the cover to the
// player and to what is playing.
Task<> loadCover(std::shared_ptr<ReadAloudViewModel> model, std::shared_ptr<BookViewModel> book)
{
  const auto cover = co_await book->loadCoverItem();
  if (!cover)
    co_return;
  const auto image = NSImage::initWithData(cover->pngData);
  if (!image)
    co_return;
  model->bookCoverImage = image;
  const auto size = image->size();
  MPMediaItemArtwork artwork({size.width, size.height}, [image](MPMediaItemArtwork::Size) { return image; });
  auto& center = MPNowPlayingInfoCenter::defaultCenter();
  if (center.nowPlayingInfo) {
    auto info = *center.nowPlayingInfo;
    info.artwork = std::move(artwork);
    center.nowPlayingInfo = std::move(info);
  }
}

} // namespace

std::shared_ptr<ReadAloudViewModel> ReadAloudViewModel::make(std::shared_ptr<BookViewModel> bookViewModel,
                                                             std::shared_ptr<JQBookSpeechController> speechController)
{
  return make(std::move(bookViewModel), SpeechControllerProtocol::conforming(std::move(speechController)));
}

std::shared_ptr<ReadAloudViewModel> ReadAloudViewModel::make(std::shared_ptr<BookViewModel> bookViewModel,
                                                             std::shared_ptr<SpeechControllerProtocol> speechController)
{
  auto model = std::make_shared<ReadAloudViewModel>(std::move(bookViewModel), std::move(speechController));
  model->didMake();
  return model;
}

ReadAloudViewModel::ReadAloudViewModel(std::shared_ptr<BookViewModel> bookViewModel,
                                       std::shared_ptr<SpeechControllerProtocol> speechController)
    : bookCoverImage(this, NSImage::imageNamed(defaultCoverAsset)), bookViewModel_(std::move(bookViewModel)),
      speechController_(std::move(speechController))
{
  assertMainThread("ReadAloudViewModel.init");
  bookContentLanguage_ = speechController_ ? speechController_->getContentLanguage() : "";
  readingVoiceKey_ = readingVoiceKeyPrefix + bookContentLanguage_;
  readReadingMode();
  readSpeed();
  readVoice();
  updateVoiceList(std::nullopt);
}

ReadAloudViewModel::ReadAloudViewModel()
    : bookCoverImage(this, NSImage::imageNamed(defaultCoverAsset)), readingVoiceKey_(plainVoiceKey),
      bookContentLanguage_("en")
{
  readingSpeed = 1.0;
  readingVoice = plainVoice;
  selectedLanguage = LanguageItem{"en"};
  made_ = true;
}

ReadAloudViewModel::~ReadAloudViewModel() = default;

std::weak_ptr<ReadAloudViewModel> ReadAloudViewModel::weakSelf()
{
  return std::static_pointer_cast<ReadAloudViewModel>(shared_from_this());
}

const TovarinUserStorageEntityClient& ReadAloudViewModel::userStore() const { return userStore_(); }

void ReadAloudViewModel::readReadingMode()
{
  bool simplified = false;
  if (!isPDFBook() && bookViewModel_) {
    const auto entity = bookViewModel_->bookStorageEntity();
    if (entity && entity->hasAttribute(simplifiedContentFilteringKey))
      simplified = entity->getBool(simplifiedContentFilteringKey);
  }
  simplifiedContentFiltering = simplified;
}

void ReadAloudViewModel::readSpeed()
{
  readingSpeed = userStore().hasAttribute(readingSpeedKey) ? userStore().getFloat(readingSpeedKey) : 1.0;
}

void ReadAloudViewModel::readVoice()
{
  std::string voice;
  if (userStore().hasAttribute(readingVoiceKey_)) {
    voice = userStore().getText(readingVoiceKey_);
    if (speechController_)
      speechController_->setVoice(voice);
  } else if (speechController_) {
    voice = speechController_->getVoice();
  }
  readingVoice = voice;
  initialVoice_ = voice;
  const auto installed = AVSpeechSynthesisVoice::voice(voice);
  selectedLanguage = LanguageItem{installed ? languagePart(installed->language) : "en"};
}

void ReadAloudViewModel::didMake()
{
  if (made_)
    return;
  made_ = true;
  bindSettings();
  if (bookViewModel_)
    spawn(loadCover, std::static_pointer_cast<ReadAloudViewModel>(shared_from_this()), bookViewModel_);
  if (speechController_) {
    const std::shared_ptr<JQBookSpeechControllerDelegate> delegate =
        std::static_pointer_cast<ReadAloudViewModel>(shared_from_this());
    speechController_->setDelegate(std::make_shared<JQBookSpeechControllerCallback>(delegate));
    speechController_->playbackIsInitiallyPaused(true);
    speechController_->playFromScrollLocation();
    speechController_->turnOffAutoScroll();
    if (!initialVoice_.empty())
      speechController_->setVoice(initialVoice_);
  }
  subscriptions_.push_back(readingSpeed.publisher().dropFirst().debounce(speedAnalyticsDebounce).sink(
      weakSelf(), [](ReadAloudViewModel& model, CGFloat speed) {
        model.logEvent(AnalyticsEvent::tts_speed, {{"selected_speed", double(speed)}});
      }));
}

void ReadAloudViewModel::bindSettings()
{
  subscriptions_.push_back(simplifiedContentFiltering.publisher().removeDuplicates().sink(
      weakSelf(), [](ReadAloudViewModel& model, bool simplified) { model.storeReadingMode(simplified); }));
  subscriptions_.push_back(
      readingSpeed.publisher().removeDuplicates().sink(weakSelf(), [](ReadAloudViewModel& model, CGFloat speed) {
        model.userStore().setFloat(speed, readingSpeedKey);
        model.applySpeechRate(speed);
      }));
  subscriptions_.push_back(selectedLanguage.publisher().removeDuplicates().sink(
      weakSelf(), [](ReadAloudViewModel& model, const LanguageItem& language) { model.updateVoiceList(language.code); }));
  subscriptions_.push_back(readingVoice.publisher().removeDuplicates().dropFirst().sink(
      weakSelf(), [](ReadAloudViewModel& model, const std::string& voice) {
        if (voice.empty())
          return;
        model.userStore().setText(voice, model.readingVoiceKey_);
        if (model.speechController_)
          model.speechController_->setVoice(voice);
      }));
}

void ReadAloudViewModel::storeReadingMode(bool simplified)
{
  if (!isPDFBook() && bookViewModel_) {
    if (const auto entity = bookViewModel_->bookStorageEntity())
      entity->setBool(simplified, simplifiedContentFilteringKey);
  }
  if (speechController_)
    speechController_->setFilterOptions(
        JQBookSpeechFilterOptions(simplified, simplified, simplified, simplified, simplified, simplified));
}

bool ReadAloudViewModel::isPDFBook() const { return bookViewModel_ && bookViewModel_->book()->kind() == "PDF"; }

double ReadAloudViewModel::speechRate(CGFloat speed)
{
  return (speed + -0.5) / 3.5 * 0.4666666666666666 + 0.4333333333333333;
}

void ReadAloudViewModel::applySpeechRate(CGFloat speed)
{
  if (speechController_)
    speechController_->setRate(speechRate(speed));
}

AnalyticsParameters ReadAloudViewModel::bookParameters() const { return {{"zpid", bookViewModel_->book()->id()}}; }

const AnyPublisher<void>& ReadAloudViewModel::requestingTurnOffReadAloud()
{
  if (!requestingTurnOffReadAloud_)
    requestingTurnOffReadAloud_ = _requestingTurnOffReadAloud.eraseToAnyPublisher();
  return *requestingTurnOffReadAloud_;
}

const AnyPublisher<void>& ReadAloudViewModel::requestingLearnMoreAboutVoiceOver()
{
  if (!requestingLearnMoreAboutVoiceOver_)
    requestingLearnMoreAboutVoiceOver_ = _requestingLearnMoreAboutVoiceOver.eraseToAnyPublisher();
  return *requestingLearnMoreAboutVoiceOver_;
}

const AnyPublisher<void>& ReadAloudViewModel::requestingLeaveFeedback()
{
  if (!requestingLeaveFeedback_)
    requestingLeaveFeedback_ = _requestingLeaveFeedback.eraseToAnyPublisher();
  return *requestingLeaveFeedback_;
}

void ReadAloudViewModel::turnOnFollowingAtFirstStart()
{
  if (!initialBehavior.value())
    return;
  if (speechController_)
    speechController_->turnOnAutoScroll();
  initialBehavior = false;
}

void ReadAloudViewModel::readAloud(const JQBookLocation& location)
{
  assertMainThread("ReadAloudViewModel.readAloud");
  turnOnFollowingAtFirstStart();
  if (!speechController_)
    return;
  speechController_->playbackIsInitiallyPaused(false);
  speechController_->playFromLocation(location);
}

void ReadAloudViewModel::startSpeaking()
{
  assertMainThread("ReadAloudViewModel.startSpeaking");
  if (!speechController_ || !bookViewModel_)
    return;
  turnOnFollowingAtFirstStart();
  speechController_->playbackIsInitiallyPaused(false);
  if (speechController_->isSpeaking())
    speechController_->resumeSpeaking();
  else
    speechController_->playFromPageStart();
  logEvent(AnalyticsEvent::tts_play, bookParameters());
}

void ReadAloudViewModel::pauseSpeaking()
{
  assertMainThread("ReadAloudViewModel.pauseSpeaking");
  if (!speechController_ || !bookViewModel_)
    return;
  speechController_->pauseSpeaking();
  speechController_->playbackIsInitiallyPaused(true);
  logEvent(AnalyticsEvent::tts_pause, bookParameters());
}

void ReadAloudViewModel::playPauseButtonTapHandler()
{
  assertMainThread("ReadAloudViewModel.playPauseButtonTapHandler");
  if (!speechController_)
    return;
  if (speechController_->isSpeaking() && !speechController_->isPaused())
    pauseSpeaking();
  else
    startSpeaking();
}

void ReadAloudViewModel::jumpBackButtonTapHandler()
{
  if (speechController_ && speechController_->isSpeaking())
    speechController_->skipBack();
}

void ReadAloudViewModel::jumpForwardButtonTapHandler()
{
  if (speechController_ && speechController_->isSpeaking())
    speechController_->skipForward();
}

void ReadAloudViewModel::recenter()
{
  assertMainThread("ReadAloudViewModel.recenter");
  if (!speechController_ || !bookViewModel_)
    return;
  speechController_->scrollToHighlight();
  speechController_->turnOnAutoScroll();
  logEvent(AnalyticsEvent::tts_recenter, bookParameters());
}

void ReadAloudViewModel::readFromHere()
{
  assertMainThread("ReadAloudViewModel.readFromHere");
  if (!speechController_ || !bookViewModel_)
    return;
  speechController_->playbackIsInitiallyPaused(false);
  speechController_->playFromScrollLocation();
  logEvent(AnalyticsEvent::tts_play_from_location, bookParameters());
}

void ReadAloudViewModel::stopReadAloud()
{
  assertMainThread("ReadAloudViewModel.stopReadAloud");
  if (speechController_) {
    if (speechController_->isSpeaking())
      speechController_->pauseSpeaking();
    speechController_->turnOffAutoScroll();
    speechController_->stopSpeaking();
    speechController_->clearDelegate();
  }
  auto& center = MPRemoteCommandCenter::shared();
  for (auto* command : {&center.playCommand, &center.pauseCommand, &center.togglePlayPauseCommand,
                        &center.nextTrackCommand, &center.previousTrackCommand, &center.skipForwardCommand,
                        &center.skipBackwardCommand})
    command->removeTarget(this);
}

void ReadAloudViewModel::turnOffReadAloud()
{
  stopReadAloud();
  _requestingTurnOffReadAloud.send();
}

void ReadAloudViewModel::stopAutoScrollOnManualNavigation()
{
  assertMainThread("ReadAloudViewModel.stopAutoScrollOnManualNavigation");
  if (speechController_ && speechController_->isSpeaking() && !speechController_->isTurningPage() &&
      speechController_->isAutoScrollOn())
    speechController_->turnOffAutoScroll();
}

void ReadAloudViewModel::bindReaderEvents(const Observable<void>& willBeginScrollZoom,
                                          const Observable<void>& swipedToChangePage,
                                          const Observable<CGPoint>& willBeginScrollDragging,
                                          const Observable<std::tuple<CGPoint, CGSize>>& didEndScrollDragging,
                                          const Observable<OptionalLocation>& locationDidChange)
{
  subscriptions_.push_back(willBeginScrollZoom.sink(weakSelf(), [](ReadAloudViewModel& model) {
    if (model.speechController_)
      model.speechController_->turnOffAutoScroll();
  }));
  subscriptions_.push_back(swipedToChangePage.sink(weakSelf(), [](ReadAloudViewModel& model) {
    const auto& controller = model.speechController_;
    if (controller && controller->isSpeaking() && controller->isAutoScrollOn())
      controller->turnOffAutoScroll();
  }));
  subscriptions_.push_back(willBeginScrollDragging.sink(weakSelf(), [](ReadAloudViewModel& model, CGPoint point) {
    const auto& controller = model.speechController_;
    if (!controller || model.scrollingState.value())
      return;
    model.scrollingState = std::make_pair(point, controller->isAutoScrollOn());
    controller->turnOffAutoScroll();
  }));
  subscriptions_.push_back(didEndScrollDragging.sink(
      weakSelf(), [](ReadAloudViewModel& model, const std::tuple<CGPoint, CGSize>& end) {
        const auto started = model.scrollingState.value();
        if (!model.speechController_ || !started)
          return;
        model.scrollingState = std::nullopt;
        const auto& [point, size] = end;
        const auto& [begin, wasOn] = *started;
        if (wasOn && std::abs(point.x - begin.x) < size.width * 0.25 && std::abs(point.y - begin.y) < size.height * 0.25)
          model.speechController_->turnOnAutoScroll();
      }));
  const auto firstStart = initialBehavior.publisher().filter([](bool initial) { return !initial; });
  subscriptions_.push_back(locationDidChange.compactMap()
                               .throttle(locationThrottle, true)
                               .withLatestFrom(isReading.publisher())
                               .takeUntil(firstStart)
                               .sink(weakSelf(), [](ReadAloudViewModel& model,
                                                    const std::tuple<JQBookLocation, bool>& change) {
                                 const auto& [location, reading] = change;
                                 if (reading || !model.speechController_)
                                   return;
                                 model.speechController_->playFromLocation(location);
                                 model.speechController_->turnOffAutoScroll();
                               }));
}

void ReadAloudViewModel::beginSpeakingTextBlock(const JQBookTextRange&) { updateIsReading(); }

void ReadAloudViewModel::willSpeakTextRangeOfBlock(const JQBookTextRange&, const JQBookTextRange& blockRange)
{
  updateChapterTitle(blockRange.startLocation());
  updateIsReading();
}

void ReadAloudViewModel::endSpeakingTextBlock(const JQBookTextRange&) { updateIsReading(); }

void ReadAloudViewModel::speakingStarted() { updateIsReading(); }

void ReadAloudViewModel::speakingStopped(bool)
{
  updateIsReading();
  if (speechController_ && speechController_->isSoundUnavailable())
    soundUnavailable.send();
}

void ReadAloudViewModel::speakingPaused() { updateIsReading(); }

void ReadAloudViewModel::automaticallyScrollChanged(bool automaticallyScroll)
{
  automaticallyScrolls = automaticallyScroll;
}

void ReadAloudViewModel::updateIsReading()
{
  isReading = speechController_ && speechController_->isSpeaking() && !speechController_->isPaused();
}

void ReadAloudViewModel::updateChapterTitle(const JQBookLocation& location)
{
  auto title = bookViewModel_ ? bookViewModel_->book()->chapterTitle(location) : std::string();
  auto self = std::static_pointer_cast<ReadAloudViewModel>(shared_from_this());
  DispatchQueue::main().async([self, title = std::move(title)] { self->chapterTitle = title; });
}

void ReadAloudViewModel::refreshVoiceList() { updateVoiceList(std::nullopt); }

void ReadAloudViewModel::increaseSpeed()
{
  stepSpeed(speedStep);
}

// A whole step from near a bound would pass it: the step stops at the bound.
void ReadAloudViewModel::stepSpeed(CGFloat step)
{
  auto speed = readingSpeed.value() + step;
  if (speechController_)
    speed = std::clamp<CGFloat>(speed, speechController_->minimumRate(), speechController_->maximumRate());
  readingSpeed = speed;
}

bool ReadAloudViewModel::canIncreaseSpeed() const
{
  return speechController_ && speechController_->maximumRate() > readingSpeed.value();
}

void ReadAloudViewModel::decreaseSpeed()
{
  stepSpeed(-speedStep);
}

bool ReadAloudViewModel::canDecreaseSpeed() const
{
  return speechController_ && readingSpeed.value() > speechController_->minimumRate();
}

void ReadAloudViewModel::updateVoiceList(const std::optional<std::string>& language)
{
  const auto voices = AVSpeechSynthesisVoice::speechVoices();
  std::vector<LanguageItem> languages;
  for (const auto& voice : voices) {
    LanguageItem item{languagePart(voice.language)};
    if (std::find(languages.begin(), languages.end(), item) == languages.end())
      languages.push_back(std::move(item));
  }
  const auto bookLanguage = std::find(languages.begin(), languages.end(), LanguageItem{languagePart(bookContentLanguage_)});
  if (bookLanguage != languages.end())
    std::rotate(languages.begin(), bookLanguage, bookLanguage + 1);
  languageList = languages;

  const auto code = language.value_or(selectedLanguage.value().code);
  std::vector<const AVSpeechSynthesisVoice*> candidates;
  std::vector<std::string> tags;
  for (const auto& voice : voices) {
    if (!startsWith(voice.language, code + "-"))
      continue;
    candidates.push_back(&voice);
    if (std::find(tags.begin(), tags.end(), voice.language) == tags.end())
      tags.push_back(voice.language);
  }
  std::sort(tags.begin(), tags.end());

  std::vector<VoiceListSection> sections;
  const auto current = readingVoice.value();
  bool found = false;
  std::optional<std::string> qualityCandidate;
  std::optional<std::string> plainCandidate;
  for (const auto& tag : tags) {
    VoiceListSection section{tag, {}};
    for (const auto* voice : candidates)
      if (voice->language == tag)
        section.voices.push_back(*voice);
    std::stable_sort(section.voices.begin(), section.voices.end(),
                     [](const auto& left, const auto& right) { return left.name < right.name; });
    if (!found) {
      const auto& inSection = section.voices;
      if (std::any_of(inSection.begin(), inSection.end(), [&](const auto& voice) { return voice.identifier == current; })) {
        found = true;
      } else {
        if (!qualityCandidate) {
          const auto good = std::find_if(inSection.begin(), inSection.end(), [](const auto& voice) {
            return voice.quality >= AVSpeechSynthesisVoiceQuality::enhanced;
          });
          if (good != inSection.end())
            qualityCandidate = good->identifier;
        }
        if (!plainCandidate && !inSection.empty())
          plainCandidate = inSection.front().identifier;
      }
    }
    sections.push_back(std::move(section));
  }
  if (!found) {
    if (qualityCandidate)
      readingVoice = *qualityCandidate;
    else if (plainCandidate)
      readingVoice = *plainCandidate;
  }
  const auto bookSection = std::find_if(sections.begin(), sections.end(),
                                        [&](const auto& section) { return section.language == bookContentLanguage_; });
  if (bookSection != sections.end())
    std::rotate(sections.begin(), bookSection, bookSection + 1);
  voiceList = sections;
}
