#include "platform/appkit/graphics/NSImage.h"
#include "platform/foundation/MainScheduler.h"
#include "platform/speech/AVSpeechSynthesisVoice.h"
#include "platform/speech/AVSpeechSynthesizer.h"
#include "platform/speech/FakeSpeechEngine.h"
#include "platform/speech/MPRemoteCommandCenter.h"

#include <gtest/gtest.h>

namespace {

class RecordingDelegate : public AVSpeechSynthesizerDelegate {
public:
  std::vector<std::string> events;
  void didStart(AVSpeechSynthesizer&, const AVSpeechUtterance& u) override { events.push_back("start " + u.speechString); }
  void willSpeakRangeOfSpeechString(AVSpeechSynthesizer&, std::size_t location, std::size_t length,
                                    const AVSpeechUtterance& u) override
  {
    events.push_back(u.speechString.substr(location, length));
  }
  void didPause(AVSpeechSynthesizer&, const AVSpeechUtterance&) override { events.push_back("pause"); }
  void didContinue(AVSpeechSynthesizer&, const AVSpeechUtterance&) override { events.push_back("continue"); }
  void didFinish(AVSpeechSynthesizer&, const AVSpeechUtterance& u) override { events.push_back("finish " + u.speechString); }
  void didCancel(AVSpeechSynthesizer&, const AVSpeechUtterance& u) override { events.push_back("cancel " + u.speechString); }
  void didFailToSpeak(AVSpeechSynthesizer&, const AVSpeechUtterance& u) override
  {
    events.push_back("failed " + u.speechString);
  }
};

struct SpeechFixture : testing::Test {
  AVSpeechSynthesizer synthesizer;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  SpeechFixture() { synthesizer.delegate = delegate; }
  VirtualScheduler& clock() { return VirtualScheduler::current(); }
};

} // namespace

TEST(SpeechVoicesTest, VoicesComeFromTheEngineAndTagsAreNormalised)
{
  const auto voices = AVSpeechSynthesisVoice::speechVoices();
  ASSERT_EQ(voices.size(), 5u);
  EXPECT_EQ(voices[0].language, "en-US");
  EXPECT_EQ(AVSpeechSynthesisVoice::voice("espeak-ng:fr-CA-amelie")->quality, AVSpeechSynthesisVoiceQuality::enhanced);
  EXPECT_FALSE(AVSpeechSynthesisVoice::voice("com.apple.voice.compact.en-US.Samantha"));
  struct Case {
    const char* tag;
    const char* normal;
  };
  const Case cases[] = {{"en-gb", "en-GB"}, {"pt_br", "pt-BR"}, {"zh-hans-cn", "zh-Hans-CN"}, {"fr", "fr"},
                        {"EN-US", "en-US"}, {"en-gb-x-gbclan", "en-GB-x-gbclan"}, {"es-419", "es-419"}};
  for (const auto& c : cases)
    EXPECT_EQ(normalizedLanguageTag(c.tag), c.normal) << c.tag;
}

TEST(SpeechVoicesTest, DefaultVoiceOfALanguageIsItsExactTagElseItsLanguage)
{
  struct Case {
    const char* language;
    const char* identifier; // "" for none
  };
  const Case cases[] = {{"en-GB", "espeak-ng:en-GB"}, {"en_gb", "espeak-ng:en-GB"}, {"en-AU", "espeak-ng:en-US"},
                        {"en", "espeak-ng:en-US"},    {"fr-CA", "espeak-ng:fr-CA"}, {"fr-BE", "espeak-ng:fr-FR"},
                        {"de-DE", ""},                {"", ""}};
  for (const auto& c : cases) {
    const auto voice = AVSpeechSynthesisVoice::voiceWithLanguage(c.language);
    EXPECT_EQ(voice ? voice->identifier : "", c.identifier) << c.language;
  }
  FakeSpeechEngine::shared().setVoices({});
  EXPECT_FALSE(AVSpeechSynthesisVoice::voiceWithLanguage("en-US"));
}

TEST(SpeechRateTest, RatesMapToWordsPerMinuteWithinTheEnginesRange)
{
  struct Case {
    double rate;
    int words;
  };
  const Case cases[] = {{0.5, 175}, {0.49999999999999994, 175}, {1.0, 450}, {0.0, 80}, {0.4333333333333333, 138},
                        {0.8999999999999999, 395}, {2.0, 450}, {-1.0, 80}};
  for (const auto& c : cases)
    EXPECT_EQ(wordsPerMinute(c.rate), c.words) << c.rate;
}

TEST_F(SpeechFixture, SpeaksWordByWordOnTheClockAndFinishes)
{
  AVSpeechUtterance utterance("Très bien, merci");
  utterance.rate = 0.5; // 175 words a minute
  utterance.pitchMultiplier = 2;
  synthesizer.speak(utterance);
  EXPECT_TRUE(synthesizer.isSpeaking());
  clock().advance(0.01);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start Très bien, merci", "Très"}));
  clock().advance(60.0 / 175);
  EXPECT_EQ(delegate->events.back(), "bien,");
  clock().runUntilIdle();
  EXPECT_EQ(delegate->events.back(), "finish Très bien, merci");
  EXPECT_FALSE(synthesizer.isSpeaking());
  const auto& spoken = FakeSpeechEngine::shared().spoken();
  ASSERT_EQ(spoken.size(), 1u);
  EXPECT_EQ(spoken[0].voiceIdentifier, "espeak-ng:en-US"); // no voice given: the first
  EXPECT_EQ(spoken[0].wordsPerMinute, 175);
  EXPECT_EQ(spoken[0].pitch, 100);
}

TEST_F(SpeechFixture, PauseSilencesAndContinueSpeaksOnFromTheInterruptedWord)
{
  AVSpeechUtterance utterance("one two three four");
  utterance.voiceIdentifier = "espeak-ng:en-GB";
  synthesizer.speak(utterance);
  clock().advance(60.0 / 175 + 0.01); // "one", "two"
  EXPECT_TRUE(synthesizer.pauseSpeaking());
  EXPECT_FALSE(synthesizer.pauseSpeaking());
  EXPECT_TRUE(synthesizer.isSpeaking());
  EXPECT_TRUE(synthesizer.isPaused());
  clock().advance(10);
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start one two three four", "one", "two", "pause"}));
  EXPECT_FALSE(FakeSpeechEngine::shared().isSounding());
  EXPECT_TRUE(synthesizer.continueSpeaking());
  clock().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start one two three four", "one", "two", "pause", "continue", "two",
                                                        "three", "four", "finish one two three four"}));
  EXPECT_EQ(FakeSpeechEngine::shared().spoken().back().text, "two three four");
  EXPECT_EQ(FakeSpeechEngine::shared().spoken().back().voiceIdentifier, "espeak-ng:en-GB");
}

TEST_F(SpeechFixture, StopCancelsTheUtteranceAndDropsTheQueue)
{
  synthesizer.speak(AVSpeechUtterance("first text"));
  synthesizer.speak(AVSpeechUtterance("second text"));
  clock().advance(0.01);
  EXPECT_TRUE(synthesizer.stopSpeaking());
  clock().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start first text", "first", "cancel first text"}));
  EXPECT_FALSE(synthesizer.isSpeaking());
  EXPECT_FALSE(synthesizer.stopSpeaking());
  EXPECT_FALSE(synthesizer.continueSpeaking());
}

TEST_F(SpeechFixture, QueuedUtterancesAreSpokenInTurn)
{
  synthesizer.speak(AVSpeechUtterance("a"));
  synthesizer.speak(AVSpeechUtterance("b"));
  clock().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start a", "a", "finish a", "start b", "b", "finish b"}));
}

TEST_F(SpeechFixture, WithoutASoundOutputAnUtteranceFailsAndTheQueueIsDropped)
{
  FakeSpeechEngine::shared().setCanPlay(false);
  synthesizer.speak(AVSpeechUtterance("first text"));
  synthesizer.speak(AVSpeechUtterance("second text"));
  clock().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start first text", "failed first text"}))
      << "neither words nor a finish: nothing was heard";
  EXPECT_FALSE(synthesizer.isSpeaking());

  FakeSpeechEngine::shared().setCanPlay(true);
  delegate->events.clear();
  synthesizer.speak(AVSpeechUtterance("again"));
  clock().runUntilIdle();
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start again", "again", "finish again"}));
}

TEST(RemoteCommandsTest, RemovingTargetsAndAnEmptyNowPlayingInfo)
{
  int target = 0;
  auto& center = MPRemoteCommandCenter::shared();
  for (auto* command : {&center.playCommand, &center.pauseCommand, &center.togglePlayPauseCommand, &center.nextTrackCommand,
                        &center.previousTrackCommand, &center.skipForwardCommand, &center.skipBackwardCommand})
    command->removeTarget(&target);
  EXPECT_FALSE(MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo);
}

TEST(RemoteCommandsTest, ArtworkKeepsItsBoundsAndAnswersEachSizeWithTheHandlersImage)
{
  const auto image = std::make_shared<NSImage>(NSSize{120, 180});
  std::vector<std::pair<double, double>> asked;
  const MPMediaItemArtwork artwork({120, 180}, [&](MPMediaItemArtwork::Size size) {
    asked.emplace_back(size.width, size.height);
    return image;
  });
  EXPECT_EQ(artwork.bounds().width, 120);
  EXPECT_EQ(artwork.bounds().height, 180);
  EXPECT_EQ(artwork.image({10, 10}), image);
  EXPECT_EQ(artwork.image({600, 600}), image);
  EXPECT_EQ(asked, (std::vector<std::pair<double, double>>{{10, 10}, {600, 600}}));
  EXPECT_FALSE(MPMediaItemArtwork({1, 1}, nullptr).image({1, 1}));
}
