#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>

class JQHighlighter;
class NSColor;
class NSImage;

// Every circular highlighter swatch of the system, drawn into a new image of w × h
// points: a 1-point ring, an outer fill, an inner fill 1 point inside it, then the
// tinted sharing icon (17 × 12) and the cross (21 × 21), each centred, each only
// when given or asked. Main thread.
std::shared_ptr<NSImage> makeHighlighterSwatchImage(const std::shared_ptr<NSColor>& ring,
                                                    const std::shared_ptr<NSColor>& outerFill,
                                                    const std::shared_ptr<NSColor>& innerFill, bool showCross,
                                                    bool showShare, const std::shared_ptr<NSColor>& shareTint,
                                                    CGFloat width, CGFloat height);

// A highlighter's swatch: its dark colour around its light one, the sharing icon when
// it is shared; no ring, no cross.
std::shared_ptr<NSImage> highlighterSwatchImage(const JQHighlighter& highlighter,
                                                const std::shared_ptr<NSColor>& shareTint, CGFloat width,
                                                CGFloat height);

// The swatch the Highlights & Notes filters show for a highlighter: its dark colour
// around its light one, ringed in the dark colour when it is the filter in force, the
// sharing icon when it is subscribed or shared.
std::shared_ptr<NSImage> highlighterFilterSwatchImage(const JQHighlighter& highlighter, bool selected, CGFloat side);
