#pragma once

#include "platform/appkit/graphics/AppKitTypes.h"

#include <memory>
#include <string>

class NSAttributedString;
class NSColor;
class NSFont;

// The result texts of the in-book search, with every occurrence of the term (found
// without regard to case) in the term's font and colour. An empty term marks nothing.
NSAttributedString searchTermText(const std::string& term, const std::string& text, const std::shared_ptr<NSFont>& font,
                                  const std::shared_ptr<NSColor>& textColor, const std::shared_ptr<NSFont>& termFont,
                                  const std::shared_ptr<NSColor>& termColor);

// As searchTermText, but a text that needs more than maxLines at the width and whose
// first occurrence lies further in than half the width starts with "..." and a few
// words before that occurrence, so that it stays in view; the text still runs to its
// end (the view cuts the tail). A width of 0 or less gives the plain text unmarked.
NSAttributedString searchTermExcerpt(const std::string& term, const std::string& text, CGFloat maxLines,
                                     const std::shared_ptr<NSFont>& font, CGFloat width,
                                     const std::shared_ptr<NSColor>& textColor, const std::shared_ptr<NSFont>& termFont,
                                     const std::shared_ptr<NSColor>& termColor);

// The same text with the same runs (fonts and colours compared by object).
bool sameStyledText(const NSAttributedString& a, const NSAttributedString& b);
