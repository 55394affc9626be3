#pragma once

class NSView;

// Card animations of a whole view's layer; nothing happens without a layer.
// A horizontal flip: the view narrows to a line at its centre in the first half of
// the duration and widens back in the second.
void animateFlip(NSView& view, double duration);
// The view slides out by its width (to the left when leftward) in the first half and
// comes back in from the other side in the second.
void animateSlide(NSView& view, bool leftward, double duration);
