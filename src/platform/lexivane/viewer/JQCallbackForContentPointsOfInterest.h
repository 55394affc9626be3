#pragma once

#include "platform/lexivane/viewer/JQContentPoiAskwyn.h"
#include "platform/lexivane/viewer/JQContentPoiNote.h"
#include "platform/lexivane/viewer/JQContentPoiPageBoundary.h"

#include <functional>
#include <memory>
#include <vector>

class JQAskwynEnrichmentCollection;
class JQHighlightCollection;

// What the margin hears from the viewer's points of interest; each closure may be empty.
class JQCallbackForContentPointsOfInterest {
public:
  using Reloaded = std::function<void(const std::vector<JQContentPoiNote>& notes,
                                      const std::shared_ptr<JQHighlightCollection>& noteCollection,
                                      const std::vector<JQContentPoiAskwyn>& askwynPois,
                                      const std::shared_ptr<const JQAskwynEnrichmentCollection>& askwynCollection,
                                      const std::vector<JQContentPoiPageBoundary>& pageBoundaries)>;
  // The page's vertical scroll position, in content y.
  using Scrolled = std::function<void(double y)>;
  // The natural height of the content, without the padding of setScrollHeight.
  using HeightChanged = std::function<void(double height)>;

  JQCallbackForContentPointsOfInterest(Reloaded reloaded, Scrolled scrolled, HeightChanged heightChanged)
      : reloaded(std::move(reloaded)), scrolled(std::move(scrolled)), heightChanged(std::move(heightChanged))
  {
  }

  Reloaded reloaded;
  Scrolled scrolled;
  HeightChanged heightChanged;
};
