#include "core/mac/ui/boxes/SliderLeadingTrailingBoxes.h"

#include "core/mac/ui/boxes/RoundedBar.h"
#include "platform/appkit/graphics/NSColor.h"
#include "platform/appkit/views/NSEvent.h"

SliderLeadingTrailingBoxes::SliderLeadingTrailingBoxes(NSRect frame) : BasicBox(frame) { setDefaults(); }

SliderLeadingTrailingBoxes::SliderLeadingTrailingBoxes(const NSCoder& coder) : BasicBox(coder) { setDefaults(); }

void SliderLeadingTrailingBoxes::setDefaults()
{
  addAction("takeAction", [this](const std::any&) { takeAction(); });
}

void SliderLeadingTrailingBoxes::takeAction() { pressed_.send(); }

bool SliderLeadingTrailingBoxes::containsWindowPoint(NSPoint point) const
{
  const NSPoint local = convertFrom(point, nullptr);
  return local.x >= 0 && local.x <= frame().width() && local.y >= 0 && local.y <= frame().height();
}

void SliderLeadingTrailingBoxes::mouseDown(const NSEvent&) {}

void SliderLeadingTrailingBoxes::mouseUp(const NSEvent& event)
{
  if (!containsWindowPoint(event.locationInWindow()))
    return;
  switch (event.clickCount()) {
  case 1:
    NSObject::perform(shared_from_this(), "takeAction", NSEvent::doubleClickInterval());
    break;
  case 2:
    NSObject::cancelPreviousPerformRequests(this);
    takeAction();
    break;
  default:
    break;
  }
}

void SliderLeadingTrailingBoxes::draw(NSRect)
{
  if (auto fill = fillColor())
    fill->setFill();
  fillRoundedBar(bounds());
}
