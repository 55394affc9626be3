#include "platform/speech/FakeSpeechEngine.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/TestHooks.h"

#include <cctype>

FakeSpeechEngine& FakeSpeechEngine::shared()
{
  static FakeSpeechEngine* engine = [] {
    auto* created = new FakeSpeechEngine();
    created->reset();
    TestHooks::beforeEachTest([created] { created->reset(); });
    return created;
  }();
  return *engine;
}

std::vector<AVSpeechSynthesisVoice> FakeSpeechEngine::standardVoices()
{
  using Q = AVSpeechSynthesisVoiceQuality;
  return {{"espeak-ng:en-US", "Alex", "en-US", Q::defaultQuality},
          {"espeak-ng:fr-FR", "Thomas", "fr-FR", Q::defaultQuality},
          {"espeak-ng:en-GB", "Daniel", "en-GB", Q::defaultQuality},
          {"espeak-ng:fr-CA", "Chantal", "fr-CA", Q::defaultQuality},
          {"espeak-ng:fr-CA-amelie", "Amélie", "fr-CA", Q::enhanced}};
}

void FakeSpeechEngine::reset()
{
  for (auto& item : pending_)
    item.cancel();
  pending_.clear();
  spoken_.clear();
  voices_ = standardVoices();
  canPlay_ = true;
}

void FakeSpeechEngine::speak(const std::string& text, const std::string& voiceIdentifier, int wordsPerMinute, int pitch,
                             Events events)
{
  stop();
  spoken_.push_back({text, voiceIdentifier, wordsPerMinute, pitch});
  if (!canPlay_) {
    pending_.push_back(MainScheduler::main().post([this, failed = events.failed] {
      pending_.clear();
      if (failed)
        failed();
    }));
    return;
  }
  const double secondsPerWord = 60.0 / std::max(1, wordsPerMinute);
  std::size_t index = 0;
  double at = 0;
  while (index < text.size()) {
    while (index < text.size() && std::isspace(static_cast<unsigned char>(text[index])))
      ++index;
    if (index >= text.size())
      break;
    std::size_t end = index;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
      ++end;
    pending_.push_back(MainScheduler::main().schedule(at, [word = events.word, index, length = end - index] {
      if (word)
        word(index, length);
    }));
    at += secondsPerWord;
    index = end;
  }
  pending_.push_back(MainScheduler::main().schedule(at, [this, finished = events.finished] {
    pending_.clear();
    if (finished)
      finished();
  }));
}

void FakeSpeechEngine::stop()
{
  for (auto& item : pending_)
    item.cancel();
  pending_.clear();
}
