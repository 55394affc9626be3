#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <functional>
#include <memory>
#include <string>

class NSView;
class UUID;

// The modifiers declarative screens put on the kit's views.
namespace Declarative {

// Tells of the pointer entering (true) and leaving (false) the view's visible area,
// for as long as the view lives.
void onHover(NSView& view, std::function<void(bool hovering)> action);
// The view's tool tip.
void help(NSView& view, std::string text);
// Takes the view and everything in it out of assistive technologies' reach.
void accessibilityHidden(NSView& view);
// Moves a value of the view (registered with registerAnimatableKey) to a new value
// with an ease-in-out curve, as a declarative animation keyed on a state does.
void animateEaseInOut(const std::shared_ptr<NSView>& view, const std::string& key, CGFloat to,
                      double duration = 0.5);

// Gives the view an identity a scroll reader can scroll to (ScrollViewProxy); a view
// made anew for the same identity takes it over.
void id(const std::shared_ptr<NSView>& view, const UUID& identity);
// The living view that carries the identity; none when it has gone.
std::shared_ptr<NSView> viewWithID(const UUID& identity);

} // namespace Declarative
