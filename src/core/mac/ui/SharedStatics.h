#pragma once

#include "platform/appkit/graphics/NSFont.h"
#include "platform/appkit/views/NSLayoutConstraint.h"

#include <memory>

class NSColor;
class NSView;

// Fonts and colours that screens ask for by value and share: each is made once on first
// use and the same object is answered from then on. Main thread only.
std::shared_ptr<NSFont> systemFontStatic(CGFloat size);
std::shared_ptr<NSFont> systemFontWithWeightStatic(CGFloat size, NSFont::Weight weight);
// Red, green and blue equal to `value`, at the alpha.
std::shared_ptr<NSColor> calibratedGrayStatic(CGFloat value, CGFloat alpha);

// A new constraint, not activated: the caller adds it to a view.
std::shared_ptr<NSLayoutConstraint> makeLayoutConstraint(const std::shared_ptr<NSView>& item,
                                                         NSLayoutAttribute attribute, NSLayoutRelation relatedBy,
                                                         const std::shared_ptr<NSView>& toItem,
                                                         NSLayoutAttribute toAttribute, CGFloat multiplier,
                                                         CGFloat constant);
