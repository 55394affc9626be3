#pragma once

#include <memory>
#include <string>

class JQHighlighter;
class NSColor;

// Highlighters are kept in collections keyed by their identity, the GUID text.
std::string id(const JQHighlighter& highlighter);
// The highlighter's colour (light and dark) as a fixed device-RGB colour; none when
// the framework's hex text cannot be read.
std::shared_ptr<NSColor> color(const JQHighlighter& highlighter);
std::shared_ptr<NSColor> darkColor(const JQHighlighter& highlighter);
