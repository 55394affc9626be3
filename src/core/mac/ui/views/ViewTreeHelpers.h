#pragma once

#include <memory>

class NSView;
class NSViewController;

// The nearest view controller along the view's responder chain, starting with its own
// next responder; none when the chain ends first.
std::shared_ptr<NSViewController> parentViewController(const NSView& view);

// Puts aside (true) or restores (false) the tooltips of every view of the subtree that
// hides its tooltip under a slide-over panel, a view before its subviews.
void hideTooltipsInSubtreeForSlideOver(NSView& view, bool hide);
