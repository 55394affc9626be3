#pragma once

#include "platform/lexivane/books/JQBookContentModeEnum.h"

#include <optional>
#include <string>

// The reader's font families. The raw value is the font code the viewer's content
// controls take and the stored reader settings keep; the cases follow the font menu's
// rows.
enum class FontName : int { nominal = 0, sansSerif = 1, oldStyle = 2, modern = 3, humanist = 4, monospace = 5,
                            openDyslexic = 6 };

// The case of a font code; none outside 0 to 6.
std::optional<FontName> fontName(int rawValue);
// The case of a font menu text, compared exactly; any other text is the nominal font.
FontName fontName(const std::string& fontItem);
// The font menu's text of the case.
std::string description(FontName font);

// "DAY", "NIGHT", "SEPIA", "CYAN"; "UNKNOWN" for any other raw value.
std::string description(JQBookContentModeEnum mode);
