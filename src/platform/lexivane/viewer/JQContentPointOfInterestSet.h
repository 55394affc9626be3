#pragma once

#include "platform/lexivane/viewer/JQContentPoiNote.h"

#include <memory>
#include <optional>

class JQAskwynEnrichmentCollection;
class JQAskwynEnrichmentStatusCollection;
class JQCallbackForContentPointsOfInterest;
class JQObserverConnection;

// The points of interest of the content the viewer has loaded (notes, study-question
// sets, page boundaries), for a margin that scrolls along with the page. Content y
// grows downwards from the top of the loaded content.
class JQContentPointOfInterestSet {
public:
  virtual ~JQContentPointOfInterestSet() = default;

  // The callback hears `reloaded` after each layout or annotation change, `scrolled` on
  // each scroll and `heightChanged` with each new natural height; first the current
  // state, on the next turn. The connection holds the callback until it closes.
  virtual std::shared_ptr<JQObserverConnection>
  observeChanges(const std::shared_ptr<JQCallbackForContentPointsOfInterest>& callback) = 0;
  // None removes them.
  virtual void setAskwynEnrichmentCollection(const std::shared_ptr<const JQAskwynEnrichmentCollection>& collection) = 0;
  virtual void
  setAskwynEnrichmentStatusCollection(const std::shared_ptr<JQAskwynEnrichmentStatusCollection>& collection) = 0;
  // The height the margin needs; the page adds padding at its bottom so that both
  // scroll together.
  virtual void setScrollHeight(double height) = 0;
  // Scrolls the page to that content y.
  virtual void setScrollPos(double y) = 0;
  // The point a highlight of the loaded content would have if it had a note, where the
  // content is laid out now: a note being written is not reported until it is saved,
  // yet its card must stay beside its passage. None when the highlight is not in the
  // loaded content.
  virtual std::optional<JQContentPoiNote> notePoint(const JQHighlightToken& /*highlight*/) const
  {
    return std::nullopt;
  }
};
