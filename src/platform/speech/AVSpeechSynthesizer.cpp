#include "platform/speech/AVSpeechSynthesizer.h"

#include "platform/foundation/MainThread.h"
#include "platform/speech/SpeechEngine.h"

#include <algorithm>
#include <cmath>

int wordsPerMinute(double rate)
{
  const double words = 175 + (rate - 0.5) * 2 * (450 - 175);
  return static_cast<int>(std::lround(std::clamp(words, 80.0, 450.0)));
}

AVSpeechSynthesizer::AVSpeechSynthesizer() = default;

AVSpeechSynthesizer::~AVSpeechSynthesizer()
{
  if (current_) {
    ++*generation_;
    SpeechEngine::shared().stop();
  }
}

void AVSpeechSynthesizer::speak(const AVSpeechUtterance& utterance)
{
  assertMainThread("AVSpeechSynthesizer::speak");
  queue_.push_back(utterance);
  if (!current_)
    startNext();
}

void AVSpeechSynthesizer::startNext()
{
  if (queue_.empty())
    return;
  current_ = std::make_unique<AVSpeechUtterance>(std::move(queue_.front()));
  queue_.pop_front();
  paused_ = false;
  resumeOffset_ = 0;
  if (auto strong = delegate.lock())
    strong->didStart(*this, *current_);
  if (current_)
    speakFrom(0);
}

void AVSpeechSynthesizer::speakFrom(std::size_t offset)
{
  const int generation = ++*generation_;
  std::weak_ptr<int> alive = generation_;
  spokenFrom_ = offset;
  std::string voice = current_->voiceIdentifier.value_or("");
  if (voice.empty() || !AVSpeechSynthesisVoice::voice(voice)) {
    const auto voices = SpeechEngine::shared().voices();
    voice = voices.empty() ? std::string() : voices.front().identifier;
  }
  const int pitch = static_cast<int>(std::lround(std::clamp(50 * current_->pitchMultiplier, 0.0, 100.0)));
  SpeechEngine::Events events;
  events.word = [this, alive, generation, offset](std::size_t location, std::size_t length) {
    auto current = alive.lock();
    if (current && *current == generation)
      wordReached(offset + location, length);
  };
  events.finished = [this, alive, generation] {
    auto current = alive.lock();
    if (current && *current == generation)
      finished();
  };
  events.failed = [this, alive, generation] {
    auto current = alive.lock();
    if (current && *current == generation)
      failed();
  };
  SpeechEngine::shared().speak(current_->speechString.substr(std::min(offset, current_->speechString.size())), voice,
                               wordsPerMinute(current_->rate), pitch, std::move(events));
}

void AVSpeechSynthesizer::wordReached(std::size_t location, std::size_t length)
{
  resumeOffset_ = location;
  if (auto strong = delegate.lock())
    strong->willSpeakRangeOfSpeechString(*this, location, length, *current_);
}

void AVSpeechSynthesizer::finished()
{
  auto done = std::move(current_);
  paused_ = false;
  if (auto strong = delegate.lock())
    strong->didFinish(*this, *done);
  if (!current_)
    startNext();
}

void AVSpeechSynthesizer::failed()
{
  auto done = std::move(current_);
  queue_.clear();
  paused_ = false;
  ++*generation_;
  if (auto strong = delegate.lock())
    strong->didFailToSpeak(*this, *done);
}

bool AVSpeechSynthesizer::pauseSpeaking()
{
  assertMainThread("AVSpeechSynthesizer::pauseSpeaking");
  if (!current_ || paused_)
    return false;
  paused_ = true;
  ++*generation_;
  SpeechEngine::shared().stop();
  if (auto strong = delegate.lock())
    strong->didPause(*this, *current_);
  return true;
}

bool AVSpeechSynthesizer::continueSpeaking()
{
  assertMainThread("AVSpeechSynthesizer::continueSpeaking");
  if (!current_ || !paused_)
    return false;
  paused_ = false;
  if (auto strong = delegate.lock())
    strong->didContinue(*this, *current_);
  if (current_ && !paused_)
    speakFrom(resumeOffset_);
  return true;
}

bool AVSpeechSynthesizer::stopSpeaking()
{
  assertMainThread("AVSpeechSynthesizer::stopSpeaking");
  queue_.clear();
  if (!current_)
    return false;
  ++*generation_;
  SpeechEngine::shared().stop();
  auto done = std::move(current_);
  paused_ = false;
  if (auto strong = delegate.lock())
    strong->didCancel(*this, *done);
  return true;
}
