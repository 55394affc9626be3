#pragma once

#include <memory>
#include <string>

class NSColor;

// The framework's hex texts of colours (its highlighter colours and tints).

// "#RRGGBB" in upper case, "#RRGGBBAA" when the colour is not opaque; a dynamic colour
// as it looks in the current appearance.
std::string hexString(const NSColor& color);
// Reads "#rgb", "#rrggbb", "#rrggbbaa" and the same digits after "0x" (either case); a
// fixed sRGB colour, none for any other text.
std::shared_ptr<NSColor> colorWithHexString(const std::string& text);
