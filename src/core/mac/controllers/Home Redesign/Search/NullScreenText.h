#pragma once

#include <memory>
#include <string>

class BasicTextField;
class NSAttributedString;
class NSFont;
class NSMutableParagraphStyle;
class NSView;

// The text styles of the library search's null screens: every text centred, in the
// screens' bright text colour.
namespace nullscreen {

NSAttributedString centred(const std::string& text, const std::shared_ptr<NSFont>& font,
                           const std::shared_ptr<NSMutableParagraphStyle>& style);
// The first case-sensitive occurrence of `part` in `text` as a byte range, or none.
bool findLiteral(const std::string& text, const std::string& part, std::size_t& location);
// A wrapping label whose lines are centred.
std::shared_ptr<BasicTextField> centredLabel();
// Pins the view's four edges to its superview.
void fill(const std::shared_ptr<NSView>& view, const std::shared_ptr<NSView>& in);

} // namespace nullscreen
