#include "core/shared/viewmodels/SpeechControllerProtocol.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"

namespace {

class ConformingSpeechController final : public SpeechControllerProtocol {
public:
  explicit ConformingSpeechController(std::shared_ptr<JQBookSpeechController> controller)
      : controller_(std::move(controller))
  {
  }

  bool isSpeaking() const override { return controller_->isSpeaking(); }
  bool isPaused() const override { return controller_->isPaused(); }
  bool isTurningPage() const override { return controller_->isTurningPage(); }
  bool isSoundUnavailable() const override { return controller_->isSoundUnavailable(); }
  void playbackIsInitiallyPaused(bool paused) override { controller_->playbackIsInitiallyPaused(paused); }
  void playFromLocation(const JQBookLocation& location) override { controller_->playFromLocation(location); }
  void playFromPageStart() override { controller_->playFromPageStart(); }
  void playFromScrollLocation() override { controller_->playFromScrollLocation(); }
  void pauseSpeaking() override { controller_->pauseSpeaking(); }
  void resumeSpeaking() override { controller_->resumeSpeaking(); }
  void stopSpeaking() override { controller_->stopSpeaking(); }
  void skipBack() override { controller_->skipBack(); }
  void skipForward() override { controller_->skipForward(); }
  void scrollToHighlight() override { controller_->scrollToHighlight(); }
  double getSpeechRate() const override { return controller_->getSpeechRate(); }
  void setSpeechRate(double rate) override { controller_->setSpeechRate(rate); }
  double getMinimumSpeechRate() const override { return controller_->getMinimumSpeechRate(); }
  double getMaximumSpeechRate() const override { return controller_->getMaximumSpeechRate(); }
  std::string getVoice() const override { return controller_->getVoice(); }
  void setVoice(const std::string& identifier) override { controller_->setVoice(identifier); }
  std::string getContentLanguage() const override { return controller_->getContentLanguage(); }
  bool getAutomaticallyScroll() const override { return controller_->getAutomaticallyScroll(); }
  void setAutomaticallyScroll(bool on) override { controller_->setAutomaticallyScroll(on); }
  void setFilterOptions(const JQBookSpeechFilterOptions& options) override { controller_->setFilterOptions(options); }
  void setDelegate(std::shared_ptr<JQBookSpeechControllerCallback> callback) override
  {
    controller_->setDelegate(std::move(callback));
  }
  void clearDelegate() override { controller_->clearDelegate(); }

private:
  std::shared_ptr<JQBookSpeechController> controller_;
};

} // namespace

std::shared_ptr<SpeechControllerProtocol>
SpeechControllerProtocol::conforming(std::shared_ptr<JQBookSpeechController> controller)
{
  if (!controller)
    return nullptr;
  return std::make_shared<ConformingSpeechController>(std::move(controller));
}

float SpeechControllerProtocol::minimumRate() const
{
  assertMainThread("SpeechControllerProtocol.minimumRate");
  return static_cast<float>(getMinimumSpeechRate());
}

float SpeechControllerProtocol::maximumRate() const
{
  assertMainThread("SpeechControllerProtocol.maximumRate");
  return static_cast<float>(getMaximumSpeechRate());
}

void SpeechControllerProtocol::setRate(double rate)
{
  assertMainThread("SpeechControllerProtocol.setRate");
  setSpeechRate(rate);
}

void SpeechControllerProtocol::turnOnAutoScroll()
{
  assertMainThread("SpeechControllerProtocol.turnOnAutoScroll");
  setAutomaticallyScroll(true);
}

void SpeechControllerProtocol::turnOffAutoScroll()
{
  assertMainThread("SpeechControllerProtocol.turnOffAutoScroll");
  setAutomaticallyScroll(false);
}

bool SpeechControllerProtocol::isAutoScrollOn() const
{
  assertMainThread("SpeechControllerProtocol.isAutoScrollOn");
  return getAutomaticallyScroll();
}
