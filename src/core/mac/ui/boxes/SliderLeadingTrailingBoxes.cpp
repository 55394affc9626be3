#include "core/mac/ui/boxes/SliderLeadingTrailingBoxes.h"

#include "core/mac/ui/boxes/RoundedBar.h"
#include "core/mac/ui/views/ClickRule.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"

SliderLeadingTrailingBoxes::SliderLeadingTrailingBoxes(NSRect frame) : BasicBox(frame) { setDefaults(); }

SliderLeadingTrailingBoxes::SliderLeadingTrailingBoxes(const NSCoder& coder) : BasicBox(coder) { setDefaults(); }

void SliderLeadingTrailingBoxes::setDefaults()
{
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

void SliderLeadingTrailingBoxes::takeAction() { pressed_.send(); }

bool SliderLeadingTrailingBoxes::containsWindowPoint(NSPoint point) const { return viewContainsWindowPoint(*this, point); }

void SliderLeadingTrailingBoxes::mouseDown(const NSEvent&) {}

void SliderLeadingTrailingBoxes::mouseUp(const NSEvent& event)
{
  applyClickRule(*this, event, containsWindowPoint(event.locationInWindow()), [this] { takeAction(); });
}

void SliderLeadingTrailingBoxes::draw(NSRect)
{
  if (auto fill = fillColor())
    fill->setFill();
  fillRoundedBar(bounds());
}
