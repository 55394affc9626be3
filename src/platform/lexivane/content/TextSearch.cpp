#include "platform/lexivane/content/TextSearch.h"

#include "platform/lexivane/content/TextCoding.h"

#include <QString>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <numeric>

namespace {

bool isWhite(char16_t c)
{
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\u00A0' || c == u'\u2028' ||
         c == u'\u2029' || c == u'\u2009' || c == u'\u2002' || c == u'\u2003' || c == u'\u202F';
}

// The fold of each BMP code unit: 0 drops it (a combining mark), 0xFFFF marks a fold of
// more than one character (kept apart, as "ß" to "ss").
struct FoldTable {
  std::array<char16_t, 0x10000> single{};
  std::map<char16_t, std::u16string> multiple;

  FoldTable()
  {
    for (std::uint32_t code = 0; code < 0x10000; ++code) {
      const auto c = static_cast<char16_t>(code);
      if (code >= 0xD800 && code < 0xE000) {
        single[code] = c;
        continue;
      }
      if (code < 0x80) {
        single[code] = isWhite(c) ? u' ' : (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        continue;
      }
      if (isWhite(c)) {
        single[code] = u' ';
        continue;
      }
      const auto decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
      QString plain;
      for (const QChar part : decomposed)
        if (part.category() != QChar::Mark_NonSpacing && part.category() != QChar::Mark_Enclosing)
          plain += part;
      // Full folding where Qt's simple folding keeps one character: the sharp s.
      const auto folded = code == 0xDF || code == 0x1E9E ? QStringLiteral("ss") : plain.toCaseFolded();
      if (folded.isEmpty()) {
        single[code] = 0;
      } else if (folded.size() == 1) {
        single[code] = folded.at(0).unicode();
      } else {
        single[code] = 0xFFFF;
        multiple.emplace(c, folded.toStdU16String());
      }
    }
  }
};

const FoldTable& table()
{
  static const auto* folds = new FoldTable(); // never destroyed: workers may fold at exit
  return *folds;
}

std::u16string trimmedLine(std::u16string_view text)
{
  std::u16string out;
  bool space = false;
  for (const char16_t c : text) {
    if (c == u'\uFFFC')
      continue;
    if (isWhite(c)) {
      space = !out.empty();
      continue;
    }
    if (space)
      out += u' ';
    space = false;
    out += c;
  }
  return out;
}

// Folds `text` into `out`. Where every character folds to exactly one (most text), the
// positions are the source's and `out.origin` stays empty: answers true.
bool foldInto(std::u16string_view text, TextSearch::Folded& out)
{
  const auto& folds = table();
  out.text.resize(text.size());
  out.origin.clear();
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const auto c = folds.single[text[i]];
    if (c == 0 || c == 0xFFFF)
      break;
    out.text[i] = c;
  }
  if (i == text.size())
    return true;
  // From here on positions differ: keep where each folded character came from.
  out.text.resize(i);
  out.origin.resize(i);
  std::iota(out.origin.begin(), out.origin.end(), std::int64_t{0});
  for (; i < text.size(); ++i) {
    const auto c = folds.single[text[i]];
    if (c == 0)
      continue;
    if (c == 0xFFFF) {
      for (const char16_t part : folds.multiple.at(text[i])) {
        out.text += part;
        out.origin.push_back(static_cast<std::int64_t>(i));
      }
      continue;
    }
    out.text += c;
    out.origin.push_back(static_cast<std::int64_t>(i));
  }
  out.origin.push_back(static_cast<std::int64_t>(text.size()));
  return false;
}

bool endsSentence(char16_t c)
{
  return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

} // namespace

namespace TextSearch {

std::string normalisedQuery(const std::string& query)
{
  return TextCoding::utf8(trimmedLine(TextCoding::utf16(query)));
}

Folded fold(std::u16string_view text)
{
  Folded folded;
  const bool identity = foldInto(text, folded);
  if (identity) {
    folded.origin.resize(folded.text.size() + 1);
    std::iota(folded.origin.begin(), folded.origin.end(), std::int64_t{0});
  }
  return folded;
}

std::u16string foldQuery(const std::string& normalisedQuery)
{
  return fold(TextCoding::utf16(normalisedQuery)).text;
}

std::vector<std::pair<std::int64_t, std::int64_t>> find(std::u16string_view text, std::u16string_view foldedQuery)
{
  std::vector<std::pair<std::int64_t, std::int64_t>> hits;
  find(text, foldedQuery, hits);
  return hits;
}

void find(std::u16string_view text, std::u16string_view foldedQuery,
          std::vector<std::pair<std::int64_t, std::int64_t>>& hits)
{
  hits.clear();
  if (foldedQuery.empty())
    return;
  thread_local Folded folded; // kept between calls: chapters are searched one after another
  const bool identity = foldInto(text, folded);
  const auto origin = [&](std::size_t at) { return identity ? static_cast<std::int64_t>(at) : folded.origin[at]; };
  const std::u16string_view haystack(folded.text);
  std::size_t at = 0;
  while ((at = haystack.find(foldedQuery, at)) != std::u16string_view::npos) {
    const auto last = at + foldedQuery.size() - 1;
    // The hit ends after the last source character it covers, with that character's marks.
    const auto end = std::max(origin(last) + 1, origin(last + 1));
    hits.emplace_back(origin(at), end);
    at += foldedQuery.size();
  }
}

bool contains(const std::string& text, std::u16string_view foldedQuery)
{
  return !foldedQuery.empty() && fold(TextCoding::utf16(text)).text.find(foldedQuery) != std::u16string::npos;
}

std::string sentenceAround(std::u16string_view text, std::int64_t start, std::int64_t end, std::size_t limit)
{
  const auto size = static_cast<std::int64_t>(text.size());
  start = std::clamp<std::int64_t>(start, 0, size);
  end = std::clamp<std::int64_t>(end, start, size);
  // The block: between separators.
  auto from = start;
  while (from > 0 && text[static_cast<std::size_t>(from) - 1] != u'\n')
    --from;
  auto to = end;
  while (to < size && text[static_cast<std::size_t>(to)] != u'\n')
    ++to;
  // The sentence: after the last end of sentence before the hit, up to the first after it.
  for (auto i = start; i > from + 1; --i)
    if (endsSentence(text[static_cast<std::size_t>(i) - 2]) && isWhite(text[static_cast<std::size_t>(i) - 1])) {
      from = i;
      break;
    }
  for (auto i = end; i < to; ++i)
    if (endsSentence(text[static_cast<std::size_t>(i)]) &&
        (i + 1 >= to || isWhite(text[static_cast<std::size_t>(i) + 1]))) {
      to = i + 1;
      break;
    }
  const auto window = static_cast<std::int64_t>(limit);
  bool cutBefore = false;
  bool cutAfter = false;
  if (to - from > window) {
    const auto hit = end - start;
    const auto around = std::max<std::int64_t>(0, (window - hit) / 2);
    auto newFrom = std::max(from, start - around);
    auto newTo = std::min(to, std::max(end, newFrom + window));
    newFrom = std::max(from, std::min(newFrom, newTo - window));
    // Cut at word boundaries, never into the hit.
    while (newFrom > from && newFrom < start && !isWhite(text[static_cast<std::size_t>(newFrom) - 1]))
      ++newFrom;
    while (newTo < to && newTo > end && !isWhite(text[static_cast<std::size_t>(newTo)]))
      --newTo;
    cutBefore = newFrom > from;
    cutAfter = newTo < to;
    from = newFrom;
    to = newTo;
  }
  auto line = trimmedLine(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  if (cutBefore)
    line = u"\u2026" + line;
  if (cutAfter)
    line += u"\u2026";
  return TextCoding::utf8(line);
}

} // namespace TextSearch
