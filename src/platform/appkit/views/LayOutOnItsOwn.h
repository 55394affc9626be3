#pragma once

class NSView;

// For a page that a container swaps in and out, as a tab view swaps its pages: from now
// on the view's subtree is solved by a layout engine of its own, at the view's frame's
// size, which keeps the subtree's constraints while the view is out of its window.
// Taking the page out and putting it back then costs the window's layout nothing. The
// constraints above that place the view itself stay with the window's layout; those
// inside the subtree must not name views outside it.
void layOutOnItsOwn(NSView& view);
