#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"

#include "platform/foundation/MainScheduler.h"
#include "platform/foundation/MainThread.h"
#include "platform/lexivane/content/BookText.h"
#include "platform/lexivane/viewer/speech/SpeechBlocks.h"
#include "platform/lexivane/viewer/speech/SpeechViewer.h"
#include "platform/speech/AVSpeechSynthesisVoice.h"
#include "platform/speech/AVSpeechSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace {

std::string trimmed(const std::string& text)
{
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The book's language as a tag; "en-US" when it names none: a language tag starts with
// a code of two or three letters ("English" or "und" is not one that a voice speaks).
std::string contentLanguage(const std::string& dcLanguage)
{
  const auto tag = normalizedLanguageTag(trimmed(dcLanguage));
  const auto primary = tag.substr(0, tag.find('-'));
  const bool letters = std::ranges::all_of(primary, [](unsigned char c) { return c >= 'a' && c <= 'z'; });
  if (primary.size() < 2 || primary.size() > 3 || !letters || primary == "und")
    return "en-US";
  return tag;
}

} // namespace

struct JQBookSpeechController::State : AVSpeechSynthesizerDelegate, std::enable_shared_from_this<State> {
  using Report = std::function<void(const JQBookSpeechControllerCallback&)>;

  struct Run {
    SpeechBlock block;
    bool paused = false;
    bool begun = false;       // beginSpeakingTextBlock reported for this block
    bool sounding = false;    // an utterance of this block is with the synthesizer
    std::size_t spokenFrom = 0; // byte of the block's text the utterance starts at
    std::size_t resumeByte = 0; // start of the word last reached
    std::optional<std::pair<std::int64_t, std::int64_t>> word;
  };

  std::shared_ptr<const BookText> text;
  std::string language;
  std::weak_ptr<SpeechViewer> viewer;
  AVSpeechSynthesizer synthesizer;
  std::optional<Run> run;
  bool initiallyPaused = false;
  bool soundUnavailable = false;
  double rate = 0.5;
  std::optional<std::string> voice;
  bool automaticallyScroll = true;
  JQBookSpeechFilterOptions filter;
  std::shared_ptr<JQBookSpeechControllerCallback> callback;
  std::deque<Report> pending;
  Cancellable delivery;

  ~State() override
  {
    delivery.cancel();
    if (run)
      if (auto shown = viewer.lock())
        shown->clearSpokenRange();
  }

  // Reports

  void report(Report what)
  {
    if (!callback)
      return;
    pending.push_back(std::move(what));
    if (!delivery.isPending())
      delivery = MainScheduler::main().post([weak = weak_from_this()] {
        if (auto strong = weak.lock())
          strong->deliver();
      });
  }

  void deliver()
  {
    while (!pending.empty() && callback) {
      auto next = std::move(pending.front());
      pending.pop_front();
      const auto receiver = callback;
      next(*receiver);
    }
    pending.clear();
  }

  // Ranges

  JQBookTextRange range(std::int32_t spineIndex, std::int64_t start, std::int64_t end) const
  {
    const auto* chapter = text->chapter(spineIndex);
    const auto& idref = chapter ? chapter->idref : std::string();
    return JQBookTextRange(JQBookLocation(text->bookId, spineIndex, idref, start),
                           JQBookLocation(text->bookId, spineIndex, idref, end), 0);
  }

  JQBookTextRange blockRange() const { return range(run->block.spineIndex, run->block.start, run->block.end); }

  // Voices

  static std::string defaultVoice(const std::string& language)
  {
    if (const auto found = AVSpeechSynthesisVoice::voiceWithLanguage(language))
      return found->identifier;
    const auto voices = AVSpeechSynthesisVoice::speechVoices();
    return voices.empty() ? std::string() : voices.front().identifier;
  }

  std::string speakingVoice() const
  {
    if (voice && AVSpeechSynthesisVoice::voice(*voice))
      return *voice;
    return defaultVoice(language);
  }

  // Running

  void playFrom(const std::optional<JQBookLocation>& location)
  {
    if (!text || !location || location->isEmpty() || location->bookId() != text->bookId ||
        !text->contains(*location))
      return;
    endBlock();
    if (AVSpeechSynthesisVoice::speechVoices().empty())
      return finish(false, true);
    auto first = SpeechBlocks::at(*text, location->spineIndex(), location->offset(), filter);
    if (!first)
      return finish(true, true);
    if (auto shown = viewer.lock())
      shown->clearSpokenRange();
    run = Run{};
    run->block = std::move(*first);
    if (initiallyPaused) {
      run->paused = true;
      report([](const auto& to) { to.speakingPaused(); });
      return;
    }
    report([](const auto& to) { to.speakingStarted(); });
    speak();
  }

  // Hands the current block to the synthesizer from the word last reached.
  void speak()
  {
    if (!run->begun) {
      run->begun = true;
      report([range = blockRange()](const auto& to) { to.beginSpeakingTextBlock(range); });
    }
    soundUnavailable = false;
    const auto from = std::min(run->resumeByte, run->block.text.size());
    AVSpeechUtterance utterance(run->block.text.substr(from));
    utterance.voiceIdentifier = speakingVoice();
    utterance.rate = rate;
    run->spokenFrom = from;
    run->sounding = true;
    synthesizer.stopSpeaking();
    synthesizer.speak(utterance);
  }

  void silence()
  {
    if (run && run->sounding) {
      run->sounding = false;
      synthesizer.stopSpeaking();
    }
  }

  // Silences the block and reports its end when its beginning was reported.
  void endBlock()
  {
    if (!run)
      return;
    silence();
    if (std::exchange(run->begun, false))
      report([range = blockRange()](const auto& to) { to.endSpeakingTextBlock(range); });
  }

  void finish(bool finished, bool reportIt)
  {
    silence();
    if (run)
      if (auto shown = viewer.lock())
        shown->clearSpokenRange();
    run.reset();
    if (reportIt)
      report([finished](const auto& to) { to.speakingStopped(finished); });
  }

  void moveTo(SpeechBlock block)
  {
    endBlock();
    run->block = std::move(block);
    run->resumeByte = 0;
    run->word.reset();
    if (auto shown = viewer.lock())
      shown->clearSpokenRange();
    if (!run->paused)
      speak();
  }

  void follow(const JQBookTextRange& spoken)
  {
    if (!automaticallyScroll)
      return;
    if (auto shown = viewer.lock(); shown && !shown->isRangeVisible(spoken))
      shown->showLocation(spoken.startLocation());
  }

  // Synthesizer events

  void willSpeakRangeOfSpeechString(AVSpeechSynthesizer&, std::size_t location, std::size_t length,
                                    const AVSpeechUtterance&) override
  {
    if (!run || !run->sounding)
      return;
    const auto byte = run->spokenFrom + location;
    run->resumeByte = byte;
    run->word = run->block.chapterRange(byte, length);
    const auto spoken = range(run->block.spineIndex, run->word->first, run->word->second);
    if (auto shown = viewer.lock())
      shown->markSpokenRange(spoken);
    follow(spoken);
    report([spoken, block = blockRange()](const auto& to) { to.willSpeakTextRangeOfBlock(spoken, block); });
  }

  void didFailToSpeak(AVSpeechSynthesizer&, const AVSpeechUtterance&) override
  {
    if (!run || !run->sounding)
      return;
    run->sounding = false;
    soundUnavailable = true;
    endBlock();
    finish(false, true);
  }

  void didFinish(AVSpeechSynthesizer&, const AVSpeechUtterance&) override
  {
    if (!run || !run->sounding)
      return;
    run->sounding = false;
    endBlock();
    auto next = SpeechBlocks::after(*text, run->block, filter);
    if (!next)
      return finish(true, true);
    moveTo(std::move(*next));
  }
};

JQBookSpeechController::JQBookSpeechController(std::shared_ptr<const BookText> text, const std::string& dcLanguage,
                                               std::weak_ptr<SpeechViewer> viewer)
    : state_(std::make_shared<State>())
{
  state_->text = std::move(text);
  state_->language = contentLanguage(dcLanguage);
  state_->viewer = std::move(viewer);
  state_->synthesizer.delegate = state_;
}

JQBookSpeechController::~JQBookSpeechController() = default;

bool JQBookSpeechController::isSpeaking() const { return state_->run.has_value(); }

bool JQBookSpeechController::isSoundUnavailable() const { return state_->soundUnavailable; }

bool JQBookSpeechController::isPaused() const { return state_->run && state_->run->paused; }

bool JQBookSpeechController::isTurningPage() const
{
  const auto shown = state_->viewer.lock();
  return shown && shown->isTurning();
}

void JQBookSpeechController::playbackIsInitiallyPaused(bool paused)
{
  assertMainThread("JQBookSpeechController::playbackIsInitiallyPaused");
  state_->initiallyPaused = paused;
}

void JQBookSpeechController::playFromLocation(const JQBookLocation& location)
{
  assertMainThread("JQBookSpeechController::playFromLocation");
  state_->playFrom(location);
}

void JQBookSpeechController::playFromPageStart()
{
  assertMainThread("JQBookSpeechController::playFromPageStart");
  if (const auto shown = state_->viewer.lock())
    state_->playFrom(shown->locationAtPageStart());
}

void JQBookSpeechController::playFromScrollLocation()
{
  assertMainThread("JQBookSpeechController::playFromScrollLocation");
  if (const auto shown = state_->viewer.lock())
    state_->playFrom(shown->firstVisibleLocation());
}

void JQBookSpeechController::pauseSpeaking()
{
  assertMainThread("JQBookSpeechController::pauseSpeaking");
  auto& state = *state_;
  if (!state.run || state.run->paused)
    return;
  state.silence();
  state.run->paused = true;
  state.report([](const auto& to) { to.speakingPaused(); });
}

void JQBookSpeechController::resumeSpeaking()
{
  assertMainThread("JQBookSpeechController::resumeSpeaking");
  auto& state = *state_;
  if (!state.run || !state.run->paused)
    return;
  state.run->paused = false;
  state.report([](const auto& to) { to.speakingStarted(); });
  state.speak();
}

void JQBookSpeechController::stopSpeaking()
{
  assertMainThread("JQBookSpeechController::stopSpeaking");
  if (!state_->run)
    return;
  state_->endBlock();
  state_->finish(false, true);
}

void JQBookSpeechController::skipBack()
{
  assertMainThread("JQBookSpeechController::skipBack");
  auto& state = *state_;
  if (!state.run)
    return;
  auto previous = SpeechBlocks::before(*state.text, state.run->block, state.filter);
  if (!previous) {
    const auto* chapter = state.text->chapter(state.run->block.spineIndex);
    previous = SpeechBlocks::make(*chapter, state.run->block.blockIndex, -1, state.filter);
    if (previous->text.empty())
      previous = state.run->block;
  }
  state.moveTo(std::move(*previous));
}

void JQBookSpeechController::skipForward()
{
  assertMainThread("JQBookSpeechController::skipForward");
  auto& state = *state_;
  if (!state.run)
    return;
  auto next = SpeechBlocks::after(*state.text, state.run->block, state.filter);
  if (!next) {
    state.endBlock();
    return state.finish(true, true);
  }
  state.moveTo(std::move(*next));
}

void JQBookSpeechController::scrollToHighlight()
{
  assertMainThread("JQBookSpeechController::scrollToHighlight");
  auto& state = *state_;
  const auto shown = state.viewer.lock();
  if (!state.run || !shown)
    return;
  const auto& block = state.run->block;
  const auto offset = state.run->word ? state.run->word->first : block.start;
  shown->showLocation(state.range(block.spineIndex, offset, offset).startLocation());
}

double JQBookSpeechController::getSpeechRate() const { return state_->rate; }

void JQBookSpeechController::setSpeechRate(double rate)
{
  assertMainThread("JQBookSpeechController::setSpeechRate");
  if (!std::isfinite(rate))
    return;
  state_->rate = std::clamp(rate, 0.0, 1.0);
  if (state_->run && state_->run->sounding)
    state_->speak();
}

std::string JQBookSpeechController::getVoice() const
{
  return state_->voice ? *state_->voice : State::defaultVoice(state_->language);
}

void JQBookSpeechController::setVoice(const std::string& identifier)
{
  assertMainThread("JQBookSpeechController::setVoice");
  // An empty identifier chooses nothing: the content language's voice again.
  if (identifier.empty())
    state_->voice.reset();
  else
    state_->voice = identifier;
  if (state_->run && state_->run->sounding)
    state_->speak();
}

std::string JQBookSpeechController::getContentLanguage() const { return state_->language; }

bool JQBookSpeechController::getAutomaticallyScroll() const { return state_->automaticallyScroll; }

void JQBookSpeechController::setAutomaticallyScroll(bool automaticallyScroll)
{
  assertMainThread("JQBookSpeechController::setAutomaticallyScroll");
  auto& state = *state_;
  if (state.automaticallyScroll == automaticallyScroll)
    return;
  state.automaticallyScroll = automaticallyScroll;
  state.report([automaticallyScroll](const auto& to) { to.automaticallyScrollChanged(automaticallyScroll); });
  if (automaticallyScroll && state.run && state.run->word)
    state.follow(state.range(state.run->block.spineIndex, state.run->word->first, state.run->word->second));
}

void JQBookSpeechController::setFilterOptions(const JQBookSpeechFilterOptions& options)
{
  assertMainThread("JQBookSpeechController::setFilterOptions");
  state_->filter = options;
}

void JQBookSpeechController::setDelegate(std::shared_ptr<JQBookSpeechControllerCallback> callback)
{
  assertMainThread("JQBookSpeechController::setDelegate");
  state_->callback = std::move(callback);
}

void JQBookSpeechController::clearDelegate()
{
  assertMainThread("JQBookSpeechController::clearDelegate");
  state_->callback.reset();
  state_->pending.clear();
  state_->delivery.cancel();
}
