// Read aloud of one reader over a recording speech controller: what it tells the
// controller at creation and for each command, the page-following rules, the stored
// speed, voice and reading mode, the language and voice lists, and its analytics.
#include "ReadAloudFakes.h"

#include "core/shared/viewmodels/ReadAloudViewModel.h"
#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/reactive/PassthroughSubject.h"
#include "platform/speech/FakeSpeechEngine.h"
#include "platform/speech/MPRemoteCommandCenter.h"
#include "support/CoverBook.h"
#include "support/RecordingAnalyticsLogger.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;

VirtualScheduler& virtualClock() { return VirtualScheduler::current(); }

struct ReadAloud {
  explicit ReadAloud(std::string language = "en-US", std::string kind = "eBook", std::string voice = "espeak-ng:en-US")
  {
    controller = std::make_shared<FakeSpeechController>(std::move(language), std::move(voice));
    book = readAloudBook("978-1", std::move(kind));
  }
  std::shared_ptr<ReadAloudViewModel> make()
  {
    model = ReadAloudViewModel::make(book, controller);
    return model;
  }
  // What the controller heard since the last look.
  Strings heard()
  {
    auto calls = controller->calls;
    controller->calls.clear();
    return calls;
  }
  void bindEvents()
  {
    model->bindReaderEvents(zoom.eraseToAnyPublisher(), swipe.eraseToAnyPublisher(), dragBegan.eraseToAnyPublisher(),
                            dragEnded.eraseToAnyPublisher(), location.eraseToAnyPublisher());
  }

  ReadAloudStorage storage;
  std::shared_ptr<FakeSpeechController> controller;
  std::shared_ptr<BookViewModel> book;
  std::shared_ptr<ReadAloudViewModel> model;
  PassthroughSubject<void> zoom;
  PassthroughSubject<void> swipe;
  PassthroughSubject<CGPoint> dragBegan;
  PassthroughSubject<std::tuple<CGPoint, CGSize>> dragEnded;
  PassthroughSubject<std::optional<JQBookLocation>> location;
};

// The controller's note of the rate a speed maps to.
std::string rateCall(double speed)
{
  FakeSpeechController controller;
  controller.setSpeechRate(ReadAloudViewModel::speechRate(speed));
  return controller.calls.back();
}

JQBookLocation locationAt(std::int64_t offset) { return JQBookLocation("978-1", 0, "c1", offset); }

std::vector<std::string> codes(const std::vector<LanguageItem>& items)
{
  std::vector<std::string> found;
  for (const auto& item : items)
    found.push_back(item.code);
  return found;
}

std::vector<std::string> sections(const std::vector<VoiceListSection>& list)
{
  std::vector<std::string> found;
  for (const auto& section : list) {
    std::string line = section.language + ":";
    for (const auto& voice : section.voices)
      line += " " + voice.name;
    found.push_back(line);
  }
  return found;
}

} // namespace

TEST(ReadAloudViewModel, ANewModelPositionsPausedSpeechWithoutFollowingAndStoresOnlyTheSpeed)
{
  ReadAloud readAloud;
  const auto model = readAloud.make();
  EXPECT_EQ(readAloud.heard(), (Strings{"filters off", rateCall(1.0), "setDelegate", "initiallyPaused true",
                                        "playFromScrollLocation", "autoScroll off", "voice espeak-ng:en-US"}));
  EXPECT_FALSE(model->isReading.value());
  EXPECT_TRUE(model->initialBehavior.value());
  EXPECT_FALSE(model->automaticallyScrolls.value()) << "until the controller reports it";
  EXPECT_EQ(model->readingSpeed.value(), 1.0);
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:en-US");
  EXPECT_EQ(model->selectedLanguage.value().code, "en");
  const auto& account = readAloud.storage.account;
  EXPECT_EQ(account->getFloat("readAloud_readingSpeedKey"), 1.0) << "the speed is stored at once";
  EXPECT_FALSE(account->hasAttribute("readAloud_readingVoiceKey_en-US")) << "the voice only once changed";

  readAloud.controller->reportAutoScroll();
  EXPECT_FALSE(model->automaticallyScrolls.value());
  readAloud.controller->autoScroll = true;
  readAloud.controller->reportAutoScroll();
  EXPECT_TRUE(model->automaticallyScrolls.value());
}

TEST(ReadAloudViewModel, WithoutAControllerCommandsDoNothingAndTheSpeedCannotStep)
{
  ReadAloudStorage storage;
  const auto model = ReadAloudViewModel::make(readAloudBook("978-1"), std::shared_ptr<SpeechControllerProtocol>());
  model->startSpeaking();
  model->playPauseButtonTapHandler();
  model->readAloud(locationAt(4));
  model->recenter();
  model->stopReadAloud();
  EXPECT_FALSE(model->initialBehavior.value()) << "reading from a place still ends the first-start state";
  EXPECT_FALSE(model->canIncreaseSpeed());
  EXPECT_FALSE(model->canDecreaseSpeed());
  model->updateIsReading();
  EXPECT_FALSE(model->isReading.value());
  EXPECT_TRUE(RecordingAnalyticsLogger::installed().events.empty());
}

TEST(ReadAloudViewModel, SpeedsMapLinearlyToEngineRates)
{
  const struct {
    double speed, rate;
  } cases[] = {{0.5, 0.4333333333333333}, {1.0, 0.49999999999999994}, {4.0, 0.8999999999999999}};
  for (const auto& each : cases)
    EXPECT_EQ(ReadAloudViewModel::speechRate(each.speed), each.rate) << each.speed;
}

TEST(ReadAloudViewModel, FasterAndSlowerStepByATenthWithinTheControllersBounds)
{
  const struct {
    double from;
    bool faster;
    double to;
    bool canFaster, canSlower;
  } cases[] = {
      {1.0, true, 1.0 + 0.1, true, true},
      {3.95, true, 4.0, false, true}, // a whole step would pass the maximum
      {0.55, false, 0.5, true, false},
      {1.0, false, 1.0 - 0.1, true, true},
      {9.0, false, 4.0, false, true}, // a stored speed out of range comes back in
  };
  for (const auto& each : cases) {
    ReadAloud readAloud;
    const auto model = readAloud.make();
    model->readingSpeed = each.from;
    each.faster ? model->increaseSpeed() : model->decreaseSpeed();
    EXPECT_EQ(model->readingSpeed.value(), each.to) << each.from;
    EXPECT_EQ(model->canIncreaseSpeed(), each.canFaster) << each.from;
    EXPECT_EQ(model->canDecreaseSpeed(), each.canSlower) << each.from;
    EXPECT_EQ(readAloud.storage.account->getFloat("readAloud_readingSpeedKey"), each.to);
    EXPECT_EQ(readAloud.controller->rate, ReadAloudViewModel::speechRate(each.to));
  }
}

TEST(ReadAloudViewModel, StoredSettingsAreReadBackPerAccountLanguageAndBook)
{
  ReadAloud first("en-GB");
  first.storage.account->setFloat(2.5, "readAloud_readingSpeedKey");
  first.storage.account->setText("espeak-ng:en-GB", "readAloud_readingVoiceKey_en-GB");
  first.storage.account->getOrCreateChild("978-1")->setBool(true, "readAloud_simplifiedContentFilteringKey");
  const auto model = first.make();
  EXPECT_EQ(model->readingSpeed.value(), 2.5);
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:en-GB");
  EXPECT_TRUE(model->simplifiedContentFiltering.value());
  EXPECT_EQ(first.heard(), (Strings{"voice espeak-ng:en-GB", "filters on", rateCall(2.5), "setDelegate",
                                    "initiallyPaused true", "playFromScrollLocation", "autoScroll off",
                                    "voice espeak-ng:en-GB"}));
  EXPECT_TRUE(first.controller->filters == JQBookSpeechFilterOptions(true, true, true, true, true, true));

  model->readingVoice = "espeak-ng:en-US";
  EXPECT_EQ(first.storage.account->getText("readAloud_readingVoiceKey_en-GB"), "espeak-ng:en-US");
  EXPECT_EQ(first.heard(), Strings{"voice espeak-ng:en-US"});
  model->readingVoice = "";
  EXPECT_EQ(first.storage.account->getText("readAloud_readingVoiceKey_en-GB"), "espeak-ng:en-US")
      << "an empty voice is neither stored nor handed on";
  EXPECT_TRUE(first.heard().empty());
  model->simplifiedContentFiltering = false;
  EXPECT_FALSE(first.storage.account->getOrCreateChild("978-1")->getBool("readAloud_simplifiedContentFilteringKey"));
}

TEST(ReadAloudViewModel, APdfBookNeitherReadsNorStoresItsReadingMode)
{
  ReadAloud readAloud("en-US", "PDF");
  const auto entity = readAloud.storage.account->getOrCreateChild("978-1");
  entity->setBool(true, "readAloud_simplifiedContentFilteringKey");
  const auto model = readAloud.make();
  EXPECT_TRUE(model->isPDFBook());
  EXPECT_FALSE(model->simplifiedContentFiltering.value());
  model->simplifiedContentFiltering = false;
  EXPECT_TRUE(entity->getBool("readAloud_simplifiedContentFilteringKey")) << "not written";
  model->simplifiedContentFiltering = true;
  EXPECT_TRUE(readAloud.controller->filters.filterMath()) << "the controller still filters";
  entity->setBool(false, "readAloud_simplifiedContentFilteringKey");
  model->simplifiedContentFiltering = false;
  EXPECT_FALSE(entity->getBool("readAloud_simplifiedContentFilteringKey"));
  EXPECT_TRUE(entity->hasAttribute("readAloud_simplifiedContentFilteringKey"));
}

TEST(ReadAloudViewModel, PlayPauseResumeAndSkipsReachTheControllerAndAreLogged)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  ReadAloud readAloud;
  const auto model = readAloud.make();
  readAloud.controller->speaking = false;
  readAloud.heard();

  model->jumpForwardButtonTapHandler();
  model->jumpBackButtonTapHandler();
  EXPECT_TRUE(readAloud.heard().empty()) << "no skips while not speaking";

  model->playPauseButtonTapHandler();
  EXPECT_EQ(readAloud.heard(), (Strings{"autoScroll on", "initiallyPaused false", "playFromPageStart"}));
  EXPECT_FALSE(model->initialBehavior.value());
  readAloud.controller->reportSpeaking();
  EXPECT_TRUE(model->isReading.value());

  model->playPauseButtonTapHandler();
  EXPECT_EQ(readAloud.heard(), (Strings{"pause", "initiallyPaused true"}));
  readAloud.controller->reportSpeaking(true);
  EXPECT_FALSE(model->isReading.value());

  model->playPauseButtonTapHandler();
  EXPECT_EQ(readAloud.heard(), (Strings{"initiallyPaused false", "resume"})) << "a paused run resumes";
  model->jumpForwardButtonTapHandler();
  model->jumpBackButtonTapHandler();
  model->recenter();
  model->readFromHere();
  EXPECT_EQ(readAloud.heard(), (Strings{"skipForward", "skipBack", "scrollToHighlight", "autoScroll on",
                                        "initiallyPaused false", "playFromScrollLocation"}));
  EXPECT_EQ(analytics.events, (Strings{"tts_play zpid=978-1", "tts_pause zpid=978-1", "tts_play zpid=978-1",
                                       "tts_recenter zpid=978-1", "tts_play_from_location zpid=978-1"}));
}

TEST(ReadAloudViewModel, ReadingFromAPlaceStartsThereAndFollowsOnlyTheFirstTime)
{
  ReadAloud readAloud;
  const auto model = readAloud.make();
  readAloud.heard();
  model->readAloud(locationAt(40));
  model->readAloud(locationAt(80));
  EXPECT_EQ(readAloud.heard(), (Strings{"autoScroll on", "initiallyPaused false", "playFromLocation 40",
                                        "initiallyPaused false", "playFromLocation 80"}));
  EXPECT_TRUE(RecordingAnalyticsLogger::installed().events.empty());
}

TEST(ReadAloudViewModel, StoppingSkipsThePauseWhenIdleAndLetsGoOfTheController)
{
  ReadAloud readAloud;
  const auto model = readAloud.make();
  readAloud.controller->speaking = false;
  readAloud.heard();
  model->stopReadAloud();
  EXPECT_EQ(readAloud.heard(), (Strings{"autoScroll off", "stop", "clearDelegate"}));
  model->startSpeaking();
  readAloud.heard();
  model->turnOffReadAloud();
  EXPECT_EQ(readAloud.heard(), (Strings{"pause", "autoScroll off", "stop", "clearDelegate"}));
}

TEST(ReadAloudViewModel, ADragNearItsStartRestoresFollowingALongerOneOrAZoomLeaveItOff)
{
  const struct {
    const char* name;
    bool followingAtStart;
    CGPoint end;
    bool followingAfter;
  } cases[] = {
      {"short", true, {110, 120}, true},
      {"a quarter across", true, {100 + 200, 100}, false},
      {"a quarter down", true, {100, 100 + 150}, false},
      {"begun while not following", false, {101, 101}, false},
  };
  for (const auto& each : cases) {
    ReadAloud readAloud;
    const auto model = readAloud.make();
    readAloud.bindEvents();
    readAloud.controller->autoScroll = each.followingAtStart;
    readAloud.dragBegan.send({100, 100});
    EXPECT_FALSE(readAloud.controller->autoScroll) << each.name;
    ASSERT_TRUE(model->scrollingState.value()) << each.name;
    EXPECT_EQ(model->scrollingState.value()->second, each.followingAtStart) << each.name;
    readAloud.controller->autoScroll = true;
    readAloud.dragBegan.send({400, 400});
    EXPECT_EQ(model->scrollingState.value()->first, (CGPoint{100, 100})) << each.name << ": a second start is ignored";
    readAloud.controller->autoScroll = false;
    readAloud.dragEnded.send({each.end, {800, 600}});
    EXPECT_FALSE(model->scrollingState.value()) << each.name;
    EXPECT_EQ(readAloud.controller->autoScroll, each.followingAfter) << each.name;
  }

  ReadAloud readAloud;
  readAloud.make();
  readAloud.bindEvents();
  readAloud.controller->speaking = false;
  readAloud.controller->autoScroll = true;
  readAloud.swipe.send();
  EXPECT_TRUE(readAloud.controller->autoScroll) << "a swipe while not speaking changes nothing";
  readAloud.controller->speaking = true;
  readAloud.swipe.send();
  EXPECT_FALSE(readAloud.controller->autoScroll);
  readAloud.controller->speaking = false;
  readAloud.controller->autoScroll = true;
  readAloud.zoom.send();
  EXPECT_FALSE(readAloud.controller->autoScroll) << "a zoom always stops following";
}

TEST(ReadAloudViewModel, BeforeTheFirstStartPageMovesRepositionThePausedSpeechAtMostOnceASecond)
{
  ReadAloud readAloud;
  const auto model = readAloud.make();
  readAloud.bindEvents();
  readAloud.heard();
  readAloud.location.send(locationAt(1));
  readAloud.location.send(std::nullopt);
  readAloud.location.send(locationAt(2));
  readAloud.location.send(locationAt(3));
  EXPECT_EQ(readAloud.heard(), (Strings{"playFromLocation 1", "autoScroll off"}));
  virtualClock().advance(1.0);
  EXPECT_EQ(readAloud.heard(), (Strings{"playFromLocation 3", "autoScroll off"})) << "the latest of the burst";

  virtualClock().advance(1.0);
  readAloud.controller->reportSpeaking();
  readAloud.location.send(locationAt(4));
  virtualClock().advance(1.0);
  EXPECT_TRUE(readAloud.heard().empty()) << "nothing moves while reading";

  readAloud.controller->reportSpeaking(true);
  model->startSpeaking();
  readAloud.heard();
  readAloud.controller->reportSpeaking(true);
  virtualClock().advance(2.0);
  readAloud.location.send(locationAt(5));
  virtualClock().advance(2.0);
  EXPECT_TRUE(readAloud.heard().empty()) << "nor after the first start";
}

TEST(ReadAloudViewModel, NavigationStopsFollowingOnlyWhileSpeakingAndNotTurningItself)
{
  const struct {
    bool speaking, turning, following, after;
  } cases[] = {{true, false, true, false}, {false, false, true, true}, {true, true, true, true}, {true, false, false, false}};
  for (const auto& each : cases) {
    ReadAloud readAloud;
    const auto model = readAloud.make();
    readAloud.controller->speaking = each.speaking;
    readAloud.controller->turningPage = each.turning;
    readAloud.controller->autoScroll = each.following;
    model->stopAutoScrollOnManualNavigation();
    EXPECT_EQ(readAloud.controller->autoScroll, each.after) << each.speaking << each.turning << each.following;
  }
}

TEST(ReadAloudViewModel, SpeedChangesUnderASecondApartAreLoggedOnceWithTheLast)
{
  auto& analytics = RecordingAnalyticsLogger::installed();
  ReadAloud readAloud;
  const auto model = readAloud.make();
  model->readingSpeed = 1.5;
  virtualClock().advance(0.5);
  model->readingSpeed = 2.0;
  virtualClock().advance(0.99);
  EXPECT_TRUE(analytics.events.empty());
  virtualClock().advance(0.02);
  EXPECT_EQ(analytics.events, Strings{"tts_speed selected_speed=2"});
}

TEST(ReadAloudViewModel, LanguagesPutTheBooksFirstAndVoicesAreGroupedByTag)
{
  ReadAloud french("fr-CA", "eBook", "espeak-ng:fr-CA");
  const auto model = french.make();
  EXPECT_EQ(codes(model->languageList.value()), (Strings{"fr", "en"}));
  EXPECT_EQ(model->selectedLanguage.value().code, "fr");
  EXPECT_EQ(sections(model->voiceList.value()), (Strings{"fr-CA: Amélie Chantal", "fr-FR: Thomas"}));

  model->selectedLanguage = LanguageItem{"en"};
  EXPECT_EQ(sections(model->voiceList.value()), (Strings{"en-GB: Daniel", "en-US: Alex"}));
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:en-GB") << "the first voice of the first section";
  EXPECT_EQ(french.storage.account->getText("readAloud_readingVoiceKey_fr-CA"), "espeak-ng:en-GB");
  EXPECT_EQ(french.controller->voice, "espeak-ng:en-GB");

  ReadAloud american;
  const auto english = american.make();
  EXPECT_EQ(codes(english->languageList.value()), (Strings{"en", "fr"}));
  EXPECT_EQ(sections(english->voiceList.value()), (Strings{"en-US: Alex", "en-GB: Daniel"}))
      << "the book's own tag first";
  english->selectedLanguage = LanguageItem{"fr"};
  EXPECT_EQ(english->readingVoice.value(), "espeak-ng:fr-CA-amelie") << "an enhanced voice before a plain one";
}

TEST(ReadAloudViewModel, AVoiceNoLongerInstalledFallsBackAndNoVoicesLeaveItAlone)
{
  ReadAloud gone("en-US", "eBook", "espeak-ng:en-US");
  gone.storage.account->setText("espeak-ng:removed", "readAloud_readingVoiceKey_en-US");
  const auto model = gone.make();
  EXPECT_EQ(model->selectedLanguage.value().code, "en");
  EXPECT_EQ(model->readingVoice.value(), "espeak-ng:en-GB") << "published, not stored";
  EXPECT_EQ(gone.storage.account->getText("readAloud_readingVoiceKey_en-US"), "espeak-ng:removed");

  FakeSpeechEngine::shared().setVoices({});
  ReadAloud silent("de-DE", "eBook", "espeak-ng:de");
  const auto none = silent.make();
  EXPECT_TRUE(none->languageList.value().empty());
  EXPECT_TRUE(none->voiceList.value().empty());
  EXPECT_EQ(none->readingVoice.value(), "espeak-ng:de");
  EXPECT_EQ(none->selectedLanguage.value().code, "en");
  none->refreshVoiceList();
  EXPECT_TRUE(none->voiceList.value().empty());
  FakeSpeechEngine::shared().setVoices(FakeSpeechEngine::standardVoices());
  none->refreshVoiceList();
  EXPECT_EQ(codes(none->languageList.value()), (Strings{"en", "fr"})) << "a refresh finds new voices";
}

TEST(ReadAloudViewModel, TheLoadedCoverReplacesTheDefaultAndBecomesThePlayingArtwork)
{
  ReadAloudStorage storage;
  JQBookMetadata::Fields fields;
  fields.bookIdentifier = "978-1";
  auto book = std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(true, std::make_shared<JQBookMetadata>(fields), std::make_pair(30, 40)));
  MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo = MPNowPlayingInfoCenter::NowPlayingInfo{};
  const auto model = ReadAloudViewModel::make(book, std::make_shared<FakeSpeechController>());
  const auto first = model->bookCoverImage.value();
  EXPECT_EQ(first, NSImage::imageNamed("default_book_cover"));
  virtualClock().runUntilIdle();
  const auto cover = model->bookCoverImage.value();
  ASSERT_TRUE(cover);
  EXPECT_NE(cover, first);
  const auto& artwork = MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo->artwork;
  ASSERT_TRUE(artwork);
  EXPECT_EQ(artwork->bounds().width, cover->size().width);
  EXPECT_EQ(artwork->image({10, 10}), cover);
  EXPECT_EQ(artwork->image({600, 600}), cover);

  auto bare = std::make_shared<BookViewModel>(
      std::make_shared<CoverBook>(true, std::make_shared<JQBookMetadata>(fields), std::nullopt));
  const auto plain = ReadAloudViewModel::make(bare, std::make_shared<FakeSpeechController>());
  virtualClock().runUntilIdle();
  EXPECT_EQ(plain->bookCoverImage.value(), NSImage::imageNamed("default_book_cover"));
}

TEST(ReadAloudViewModel, ChapterTitlesArePublishedOnTheNextTurn)
{
  ReadAloud readAloud;
  const auto model = readAloud.make();
  const JQBookTextRange range(locationAt(1), locationAt(9), 0);
  readAloud.controller->speaking = true;
  readAloud.controller->paused = false;
  readAloud.controller->callback->willSpeakTextRangeOfBlock(range, range);
  EXPECT_TRUE(model->isReading.value());
  EXPECT_EQ(model->chapterTitle.value(), "");
  virtualClock().runUntilIdle();
  EXPECT_EQ(model->chapterTitle.value(), "chapter title");
}

TEST(ReadAloudViewModel, AStopForWantOfSoundIsToldAndAnyOtherStopIsNot)
{
  ReadAloud readAloud;
  const auto model = readAloud.make();
  int told = 0;
  auto subscription = model->soundUnavailable.sink([&] { ++told; });
  readAloud.controller->speaking = false;
  readAloud.controller->callback->speakingStopped(true);
  readAloud.controller->callback->speakingStopped(false);
  EXPECT_EQ(told, 0) << "the end of the book or a stop";
  readAloud.controller->soundUnavailable = true;
  readAloud.controller->callback->speakingStopped(false);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(model->isReading.value()) << "and nothing pretends to play";
}

TEST(ReadAloudViewModel, LanguageTagsGiveTheirPartsAndNames)
{
  EXPECT_EQ(languagePart("en-GB"), "en");
  EXPECT_EQ(languagePart("fr"), "fr");
  EXPECT_EQ(regionPart("en-GB"), "GB");
  EXPECT_EQ(regionPart("zh-Hant-TW"), "Hant");
  EXPECT_FALSE(regionPart("fr"));
  EXPECT_EQ(displayName("en-US"), "English (United States)");
  EXPECT_EQ(displayName("en-GB"), "English (United Kingdom)");
  EXPECT_EQ(displayName("fr"), "French");
  EXPECT_EQ(displayName("qqq-US"), "");
}
