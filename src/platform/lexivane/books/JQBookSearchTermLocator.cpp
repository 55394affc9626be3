#include "platform/lexivane/books/JQBookSearchTermLocator.h"

#include "platform/lexivane/content/TextCoding.h"
#include "platform/lexivane/content/TextSearch.h"

#include <algorithm>
#include <utility>

JQBookSearchTermLocator::JQBookSearchTermLocator(std::vector<std::string> terms)
{
  for (auto& term : terms) {
    auto folded = TextSearch::foldQuery(term);
    if (folded.empty())
      continue;
    terms_.push_back(std::move(term));
    folded_.push_back(std::move(folded));
  }
}

std::vector<JQBookSearchTermRecord> JQBookSearchTermLocator::locateTermsInText(const std::string& text) const
{
  std::vector<JQBookSearchTermRecord> pieces;
  if (text.empty())
    return pieces;
  const auto source = TextCoding::utf16(text);
  // The hits of every term, the earlier (then the longer) winning where they overlap.
  struct Hit {
    std::int64_t start;
    std::int64_t end;
    std::size_t term;
  };
  std::vector<Hit> hits;
  for (std::size_t i = 0; i < folded_.size(); ++i)
    for (const auto& [start, end] : TextSearch::find(source, folded_[i]))
      hits.push_back({start, end, i});
  std::ranges::sort(hits, [](const Hit& a, const Hit& b) { return a.start != b.start ? a.start < b.start : a.end > b.end; });
  std::int64_t at = 0;
  const auto plain = [&](std::int64_t end) {
    if (end > at)
      pieces.push_back({TextCoding::utf8(std::u16string_view(source).substr(static_cast<std::size_t>(at),
                                                                          static_cast<std::size_t>(end - at))),
                        ""});
  };
  for (const auto& hit : hits) {
    if (hit.start < at)
      continue;
    plain(hit.start);
    pieces.push_back({TextCoding::utf8(std::u16string_view(source).substr(static_cast<std::size_t>(hit.start),
                                                                        static_cast<std::size_t>(hit.end - hit.start))),
                      terms_[hit.term]});
    at = hit.end;
  }
  plain(static_cast<std::int64_t>(source.size()));
  return pieces;
}
