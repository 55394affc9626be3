#include "platform/foundation/CaseMapping.h"

#include <QString>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace String {

std::string lowercased(std::string_view text)
{
  return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
}

std::string asciiLowercased(std::string text)
{
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

namespace {

// The text folded one character at a time, with, for each folded unit, the byte offset
// in the text of the character it came from and whether it is that fold's first unit.
struct FoldedText {
  icu::UnicodeString units;
  std::vector<std::size_t> origin;
  std::vector<bool> startsCharacter;
};

FoldedText foldByCharacter(std::string_view text)
{
  FoldedText folded;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    const int32_t start = at;
    UChar32 character;
    U8_NEXT_OR_FFFD(bytes, at, length, character);
    icu::UnicodeString one(character);
    one.foldCase(U_FOLD_CASE_DEFAULT);
    for (int32_t unit = 0; unit < one.length(); ++unit) {
      folded.origin.push_back(static_cast<std::size_t>(start));
      folded.startsCharacter.push_back(unit == 0);
    }
    folded.units.append(one);
  }
  return folded;
}

} // namespace

std::vector<std::pair<std::size_t, std::size_t>> caseInsensitiveOccurrences(std::string_view text,
                                                                            std::string_view term)
{
  std::vector<std::pair<std::size_t, std::size_t>> found;
  icu::UnicodeString needle = icu::UnicodeString::fromUTF8(icu::StringPiece(term.data(), static_cast<int32_t>(term.size())));
  needle.foldCase(U_FOLD_CASE_DEFAULT);
  if (needle.isEmpty())
    return found;
  const FoldedText haystack = foldByCharacter(text);
  const int32_t end = haystack.units.length();
  const auto boundary = [&](int32_t unit) { return unit == end || haystack.startsCharacter[std::size_t(unit)]; };
  for (int32_t from = 0; (from = haystack.units.indexOf(needle, from)) >= 0;) {
    const int32_t after = from + needle.length();
    if (!boundary(from) || !boundary(after)) {
      ++from;
      continue;
    }
    const std::size_t first = haystack.origin[std::size_t(from)];
    const std::size_t last = after == end ? text.size() : haystack.origin[std::size_t(after)];
    found.emplace_back(first, last - first);
    from = after;
  }
  return found;
}

} // namespace String
