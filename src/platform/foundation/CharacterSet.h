#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A set of Unicode code points, as the platform's character sets classify them.
class CharacterSet {
public:
  // Unicode general categories L*, M* and N*: letters, marks and numbers.
  static CharacterSet alphanumerics();
  // Unicode space separators (Zs) and the character tabulation; no line breaks.
  static CharacterSet whitespaces();

  CharacterSet inverted() const;
  bool contains(char32_t character) const;

private:
  enum class Kind { alphanumerics, whitespaces };
  CharacterSet(Kind kind, bool inverted) : kind_(kind), inverted_(inverted) {}

  Kind kind_;
  bool inverted_;
};

namespace String {

// The text without the characters of the set at either end. Invalid UTF-8 reads as
// U+FFFD, as it would once the text became a platform string.
std::string trimmingCharacters(std::string_view text, const CharacterSet& set);

// The pieces of the text between characters of the set, empty pieces kept: a text
// with n such characters gives n + 1 pieces. Invalid UTF-8 reads as U+FFFD.
std::vector<std::string> components(std::string_view text, const CharacterSet& set);

// Whether every character of the text is in the set; true for the empty text.
bool containsOnly(std::string_view text, const CharacterSet& set);

// User-perceived characters (extended grapheme clusters), not bytes or code points:
// "e" followed by a combining accent is one character.
std::size_t count(std::string_view text);

} // namespace String
