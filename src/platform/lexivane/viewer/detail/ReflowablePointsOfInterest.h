#pragma once

#include "platform/lexivane/viewer/PointsOfInterest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class ReflowablePresentation;
struct BookText;

// The loaded content of the reflowing layout, for the margin. Paginated: the page or
// spread shown, one boundary a page, y down from the view's top. Continuous: the
// chapters the view shows, stacked as they scroll, y down from the space above the
// first of them.
std::unique_ptr<ContentPointOfInterestSet::Source>
makeReflowablePointsOfInterest(ReflowablePresentation& presentation, std::shared_ptr<const BookText> text,
                               std::function<std::optional<JQBookLocation>(const std::string&)> resolve);

// Draws the icons of rendering style 1 over the page.
void paintPointOfInterestIcons(QPainter& painter, const std::vector<ContentPointOfInterestSet::Icon>& icons, bool night);
