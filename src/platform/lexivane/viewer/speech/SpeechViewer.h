#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextRange.h"

#include <optional>

// What the speech controller needs of the viewer that shows the book: where reading
// may start, and a way to keep the spoken text in view and marked. The viewer
// implements it; the controller holds it weakly and does without once it is gone.
class SpeechViewer {
public:
  virtual ~SpeechViewer() = default;
  // The first location of the page shown (of the left page of a spread); none before
  // anything is laid out.
  virtual std::optional<JQBookLocation> locationAtPageStart() const = 0;
  // The first location visible in the view: the page start when paginated, the top
  // of the visible area when scrolling continuously.
  virtual std::optional<JQBookLocation> firstVisibleLocation() const = 0;
  // Whether the whole range is in view.
  virtual bool isRangeVisible(const JQBookTextRange& range) const = 0;
  // Turns or scrolls to the location without adding to the back list.
  virtual void showLocation(const JQBookLocation& location) = 0;
  // True from showLocation until the viewer has arrived there and reported the new
  // location to its delegate.
  virtual bool isTurning() const = 0;
  // The mark under the words being spoken: a passing mark, not a highlight. A new
  // range replaces the earlier one.
  virtual void markSpokenRange(const JQBookTextRange& range) = 0;
  virtual void clearSpokenRange() = 0;
};
