// The live speech engine: espeak-ng, speaking to the sound card. Its events arrive on
// espeak's own thread and are posted to the main thread, each at the time its word is
// heard: espeak tells where in the sound a word starts, and a sound output that takes
// the sound faster than it plays (a null device) would otherwise show the marks of a
// whole text at once.
#include "platform/speech/SpeechEngine.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/TestHooks.h"
#include "platform/speech/FakeSpeechEngine.h"

#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

std::atomic<std::intptr_t> currentGeneration{0};

// Whether a sound output opens. espeak-ng plays through the same library and, when it
// cannot open one, speaks nothing and reports nothing.
bool soundOutputOpens()
{
  audio_object* output = create_audio_device_object(nullptr, "Lexishelf", "Read aloud");
  if (!output)
    return false;
  const int error = audio_object_open(output, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1);
  if (error == 0)
    audio_object_close(output);
  else
    std::fprintf(stderr, "Speech: no sound output opens: %s\n", audio_object_strerror(output, error));
  audio_object_destroy(output);
  return error == 0;
}

class EspeakSpeechEngine : public SpeechEngine {
public:
  std::vector<AVSpeechSynthesisVoice> voices() override
  {
    if (!started())
      return {};
    if (!voices_.empty())
      return voices_;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (std::size_t i = 0; list && list[i]; ++i) {
      const espeak_VOICE* voice = list[i];
      if (!voice->languages || !voice->languages[0] || !voice->identifier)
        continue;
      // languages: a priority byte, then the tag.
      const std::string tag = normalizedLanguageTag(voice->languages + 1);
      voices_.push_back({std::string("espeak-ng:") + voice->identifier, voice->name ? voice->name : voice->identifier, tag,
                         AVSpeechSynthesisVoiceQuality::defaultQuality});
    }
    return voices_;
  }

  void speak(const std::string& text, const std::string& voiceIdentifier, int wordsPerMinute, int pitch, Events events) override
  {
    assertMainThread("SpeechEngine::speak");
    if (!started())
      return;
    stop();
    events_ = std::move(events);
    text_ = text;
    // Probed until one opens: espeak-ng then holds the output, which a later probe of
    // a device that takes one client would find busy.
    if (!heard_ && !(heard_ = soundOutputOpens())) {
      paced_.push_back(MainScheduler::main().post([this, generation = currentGeneration.load()] {
        if (generation == currentGeneration && events_.failed)
          events_.failed();
      }));
      return;
    }
    startedAt_ = MainScheduler::main().nowTicks();
    lastDue_ = 0;
    const std::string prefix = "espeak-ng:";
    if (voiceIdentifier.rfind(prefix, 0) == 0)
      espeak_SetVoiceByName(voiceIdentifier.substr(prefix.size()).c_str());
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    const std::intptr_t generation = ++currentGeneration;
    espeak_Synth(text_.c_str(), text_.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 reinterpret_cast<void*>(generation));
  }

  void stop() override
  {
    ++currentGeneration;
    for (auto& item : paced_)
      item.cancel();
    paced_.clear();
    if (started_ == 1)
      espeak_Cancel();
  }

  // On the main thread: a word at character `position` (1-based) of `length` characters,
  // heard `audioMs` after the text's sound began.
  void wordEvent(std::intptr_t generation, int position, int length, int audioMs)
  {
    whenHeard(generation, audioMs, [this, position, length] {
      if (!events_.word)
        return;
      const std::size_t start = byteOffset(static_cast<std::size_t>(std::max(position - 1, 0)));
      const std::size_t end = byteOffset(static_cast<std::size_t>(std::max(position - 1, 0) + std::max(length, 0)));
      events_.word(start, end - start);
    });
  }

  void finishedEvent(std::intptr_t generation, int audioMs)
  {
    whenHeard(generation, audioMs, [this] {
      if (!events_.finished)
        return;
      auto finished = events_.finished;
      finished();
    });
  }

private:
  bool started()
  {
    if (started_ == 0) {
      const int rate = espeak_Initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
      started_ = rate > 0 ? 1 : -1;
      if (started_ == 1)
        espeak_SetSynthCallback(&EspeakSpeechEngine::callback);
      else
        std::fprintf(stderr, "Speech: the espeak-ng engine could not start\n");
    }
    return started_ == 1;
  }

  std::size_t byteOffset(std::size_t characters) const
  {
    std::size_t bytes = 0;
    while (bytes < text_.size() && characters > 0) {
      ++bytes;
      while (bytes < text_.size() && (static_cast<unsigned char>(text_[bytes]) & 0xC0) == 0x80)
        ++bytes;
      --characters;
    }
    return bytes;
  }

  // Runs `work` once the sound has played `audioMs` from its start, in the order the
  // events came; nothing once the text was stopped or replaced.
  void whenHeard(std::intptr_t generation, int audioMs, std::function<void()> work)
  {
    if (generation != currentGeneration)
      return;
    auto& scheduler = MainScheduler::main();
    const auto due = std::max({scheduler.nowTicks(), lastDue_,
                               startedAt_ + MainScheduler::ticks(std::max(audioMs, 0) / 1000.0)});
    lastDue_ = due;
    paced_.push_back(scheduler.scheduleAt(due, [generation, work = std::move(work)] {
      if (generation == currentGeneration)
        work();
    }));
  }

  static int callback(short*, int, espeak_EVENT* event);

  bool heard_ = false;
  MainScheduler::Ticks startedAt_ = 0;
  MainScheduler::Ticks lastDue_ = 0;
  std::vector<Cancellable> paced_;
  int started_ = 0;
  std::vector<AVSpeechSynthesisVoice> voices_;
  std::string text_;
  Events events_;
};

EspeakSpeechEngine& espeakEngine()
{
  static EspeakSpeechEngine engine;
  return engine;
}

int EspeakSpeechEngine::callback(short*, int, espeak_EVENT* event)
{
  for (; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
    const auto generation = reinterpret_cast<std::intptr_t>(event->user_data);
    const int audioMs = event->audio_position;
    if (event->type == espeakEVENT_WORD) {
      const int position = event->text_position;
      const int length = event->length;
      MainScheduler::postFromAnyThread(
          [generation, position, length, audioMs] { espeakEngine().wordEvent(generation, position, length, audioMs); });
    } else if (event->type == espeakEVENT_MSG_TERMINATED) {
      MainScheduler::postFromAnyThread([generation, audioMs] { espeakEngine().finishedEvent(generation, audioMs); });
    }
  }
  return 0;
}

} // namespace

SpeechEngine& SpeechEngine::shared()
{
  if (runContext() == RunContext::test)
    return FakeSpeechEngine::shared();
  return espeakEngine();
}
