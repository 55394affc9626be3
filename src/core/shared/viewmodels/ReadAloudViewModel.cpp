#include "core/shared/viewmodels/ReadAloudViewModel.h"

#include "platform/foundation/MainThread.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"

ReadAloudViewModel::ReadAloudViewModel(std::shared_ptr<BookViewModel> bookViewModel,
                                       std::shared_ptr<JQBookSpeechController> speechController)
    : bookViewModel_(std::move(bookViewModel)), speechController_(std::move(speechController))
{
}

const AnyPublisher<void>& ReadAloudViewModel::requestingTurnOffReadAloud()
{
  if (!requestingTurnOffReadAloud_)
    requestingTurnOffReadAloud_ = _requestingTurnOffReadAloud.eraseToAnyPublisher();
  return *requestingTurnOffReadAloud_;
}

void ReadAloudViewModel::stopReadAloud()
{
  assertMainThread("ReadAloudViewModel.stopReadAloud");
  if (!speechController_)
    return;
  if (speechController_->isSpeaking())
    speechController_->pauseSpeaking();
  speechController_->setAutomaticallyScroll(false);
  speechController_->stopSpeaking();
  speechController_->clearDelegate();
}

void ReadAloudViewModel::stopAutoScrollOnManualNavigation()
{
  assertMainThread("ReadAloudViewModel.stopAutoScrollOnManualNavigation");
  if (speechController_ && speechController_->isSpeaking() && !speechController_->isTurningPage() &&
      speechController_->getAutomaticallyScroll())
    speechController_->setAutomaticallyScroll(false);
}
