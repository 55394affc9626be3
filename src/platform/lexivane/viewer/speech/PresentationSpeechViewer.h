#pragma once

#include "platform/lexivane/viewer/speech/SpeechViewer.h"

#include <functional>
#include <memory>
#include <string>

class JQBookSpeechController;
class ViewerPresentation;
struct BookText;

// The viewer's side of its speech controllers, over the presentation that shows the
// pages. The viewer owns it (with the presentation) and tells it of each arrival; the
// controllers hold it weakly. Following the speech moves the presentation itself, so
// the viewer's back list is left alone.
class PresentationSpeechViewer : public SpeechViewer {
public:
  // Sets or removes (none) the viewer's passing mark.
  using Mark = std::function<void(const std::optional<JQBookTextRange>&)>;
  // The band of the view that the reader sees, from its top to its bottom (y down from
  // the view's top): what no window floating over the page covers.
  struct Band {
    double top = 0;
    double bottom = 0;
  };
  using SeenBand = std::function<Band()>;

  PresentationSpeechViewer(ViewerPresentation& presentation, Mark mark, SeenBand seenBand = {});

  // The viewer calls this once it has reported an arrival to its delegate: a turn made
  // for the speech ends there.
  void presentationDidArrive();

  std::optional<JQBookLocation> locationAtPageStart() const override;
  std::optional<JQBookLocation> firstVisibleLocation() const override;
  bool isRangeVisible(const JQBookTextRange& range) const override;
  void showLocation(const JQBookLocation& location) override;
  bool isTurning() const override { return turning_; }
  void markSpokenRange(const JQBookTextRange& range) override;
  void clearSpokenRange() override;

private:
  ViewerPresentation& presentation_;
  Mark mark_;
  SeenBand seenBand_;
  bool turning_ = false;
};

// What the viewer's createSpeechController() answers: a controller over the book's text
// speaking through `viewer`; none when no voice is installed.
std::shared_ptr<JQBookSpeechController> makeSpeechController(std::shared_ptr<const BookText> text,
                                                             const std::string& dcLanguage,
                                                             const std::shared_ptr<PresentationSpeechViewer>& viewer);
