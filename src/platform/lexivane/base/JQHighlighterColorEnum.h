#pragma once

#include <string>

// A highlighter's colour, 0 to 9; other values are kept as given and shown pink.
enum class JQHighlighterColorEnum : int {};

// The light and dark hex texts of a colour, spelt as the colour table has them.
std::string lightHexColor(JQHighlighterColorEnum color);
std::string darkHexColor(JQHighlighterColorEnum color);
