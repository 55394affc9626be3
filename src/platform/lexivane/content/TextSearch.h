#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Matching as a reader expects of search: letter case and diacritics aside ("Eté"
// finds "ete" and "ÉTÉ"), any white space matching any other. Thread-safe.
namespace TextSearch {

// The query as the results show it: trimmed, inner white space one space each.
std::string normalisedQuery(const std::string& query);

// A text folded for matching, with where each folded character came from.
struct Folded {
  std::u16string text;
  // origin[i]: the source index of folded character i; one more entry, the source's size.
  std::vector<std::int64_t> origin;
};
Folded fold(std::u16string_view text);
std::u16string foldQuery(const std::string& normalisedQuery);

// Every occurrence of a folded query in a text, as [start, end) source offsets in
// order; occurrences do not overlap.
std::vector<std::pair<std::int64_t, std::int64_t>> find(std::u16string_view text, std::u16string_view foldedQuery);
// The same into `hits`, which it empties first.
void find(std::u16string_view text, std::u16string_view foldedQuery,
          std::vector<std::pair<std::int64_t, std::int64_t>>& hits);
bool contains(const std::string& text, std::u16string_view foldedQuery);

// The sentence around [start, end) of a chapter's text, as one line, cut to about
// `limit` characters around the hit ("…" where it was cut).
std::string sentenceAround(std::u16string_view text, std::int64_t start, std::int64_t end, std::size_t limit = 160);

} // namespace TextSearch
