#include "platform/lexivane/viewer/speech/PresentationSpeechViewer.h"

#include "platform/lexivane/viewer/ViewerPresentation.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/speech/AVSpeechSynthesisVoice.h"

PresentationSpeechViewer::PresentationSpeechViewer(ViewerPresentation& presentation, Mark mark)
    : presentation_(presentation), mark_(std::move(mark))
{
}

void PresentationSpeechViewer::presentationDidArrive() { turning_ = false; }

std::optional<JQBookLocation> PresentationSpeechViewer::locationAtPageStart() const
{
  return presentation_.currentLocation();
}

std::optional<JQBookLocation> PresentationSpeechViewer::firstVisibleLocation() const
{
  return presentation_.currentLocation();
}

bool PresentationSpeechViewer::isRangeVisible(const JQBookTextRange& range) const
{
  return !presentation_.rectsForRange(range).empty();
}

void PresentationSpeechViewer::showLocation(const JQBookLocation& location)
{
  if (!presentation_.canShow(location))
    return;
  turning_ = true;
  presentation_.navigate(location);
}

void PresentationSpeechViewer::markSpokenRange(const JQBookTextRange& range)
{
  if (mark_)
    mark_(range);
}

void PresentationSpeechViewer::clearSpokenRange()
{
  if (mark_)
    mark_(std::nullopt);
}

std::shared_ptr<JQBookSpeechController> makeSpeechController(std::shared_ptr<const BookText> text,
                                                             const std::string& dcLanguage,
                                                             const std::shared_ptr<PresentationSpeechViewer>& viewer)
{
  if (!text || AVSpeechSynthesisVoice::speechVoices().empty())
    return nullptr;
  return std::make_shared<JQBookSpeechController>(std::move(text), dcLanguage, viewer);
}
