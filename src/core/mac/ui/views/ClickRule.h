#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <functional>

class NSEvent;
class NSView;

// The kit's click rule, shared by its clickable views.

// Whether a point in window coordinates lies within the view's frame size.
bool viewContainsWindowPoint(const NSView& view, NSPoint point);

// A mouse-up that ended `inside` the view: a single click performs the view's
// "takeAction" one system double-click interval later; a double click cancels that and
// runs `doubleClick` at once. Other mouse-ups do nothing.
void applyClickRule(NSView& view, const NSEvent& event, bool inside, const std::function<void()>& doubleClick);
