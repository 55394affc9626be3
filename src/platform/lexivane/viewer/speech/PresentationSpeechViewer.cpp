#include "platform/lexivane/viewer/speech/PresentationSpeechViewer.h"

#include "platform/lexivane/viewer/ViewerPresentation.h"
#include "platform/lexivane/viewer/speech/JQBookSpeechController.h"
#include "platform/speech/AVSpeechSynthesisVoice.h"

#include <algorithm>

PresentationSpeechViewer::PresentationSpeechViewer(ViewerPresentation& presentation, Mark mark, SeenBand seenBand)
    : presentation_(presentation), mark_(std::move(mark)), seenBand_(std::move(seenBand))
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

// Every line of the range whole, inside the band the reader sees: a line cut by the
// view's edge or under the read-aloud player is not in view.
bool PresentationSpeechViewer::isRangeVisible(const JQBookTextRange& range) const
{
  const auto rects = presentation_.wholeRectsForRange(range);
  if (rects.empty())
    return false;
  if (!seenBand_)
    return true;
  const Band band = seenBand_();
  // Half a pixel either way: laid-out lines end between pixels.
  constexpr double slack = 0.5;
  return std::all_of(rects.begin(), rects.end(), [&](const NSRect& rect) {
    return rect.minY() >= band.top - slack && rect.maxY() <= band.bottom + slack;
  });
}

void PresentationSpeechViewer::showLocation(const JQBookLocation& location)
{
  if (!presentation_.canShow(location))
    return;
  turning_ = true;
  if (!seenBand_) {
    presentation_.navigate(location);
    return;
  }
  const Band band = seenBand_();
  if (!presentation_.reveal(location, band.top, band.bottom))
    turning_ = false;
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
