#pragma once

#include <memory>
#include <string>

class NSAttributedString;
class NSColor;
class NSFont;

// The text in one font and one colour, as the panels' labels show it.
NSAttributedString styled(const std::string& text, const std::shared_ptr<NSFont>& font,
                          const std::shared_ptr<NSColor>& color);
