#pragma once

#include "platform/lexivane/base/JQBookLocation.h"
#include "platform/lexivane/books/JQBookTextToken.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class JQBookSearchTermLocator;
struct BookText;

// The places a search found in a book's text, in reading order. Immutable: readable
// from any thread. An unknown token answers "" or none.
class JQBookTextCollection {
public:
  struct Hit {
    std::int32_t spine = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
  };

  JQBookTextCollection(std::shared_ptr<const BookText> book, std::vector<Hit> hits, std::string searchTerms);

  std::vector<JQBookTextToken> tokens() const;
  std::int32_t count() const { return static_cast<std::int32_t>(hits_.size()); }
  // The hit's sentence on one line, cut to about 160 characters around the hit.
  std::string getText(const JQBookTextToken& token) const;
  // Where the hit starts.
  std::optional<JQBookLocation> getBookLocation(const JQBookTextToken& token) const;
  std::shared_ptr<JQBookSearchTermLocator> getBookTextTermLocator() const;

  const std::vector<Hit>& hits() const { return hits_; }

private:
  const Hit* find(const JQBookTextToken& token) const;

  std::shared_ptr<const BookText> book_;
  std::vector<Hit> hits_;
  std::string searchTerms_;
};

namespace BookSearch {

// Every occurrence of the normalised query in the book's text, letter case and
// diacritics aside. `within` (spine, start, end) limits the hits to those starting in
// one of them; empty: the whole book. Runs on any thread.
std::vector<JQBookTextCollection::Hit> find(const BookText& book, const std::string& normalisedQuery,
                                            const std::vector<JQBookTextCollection::Hit>& within = {});

} // namespace BookSearch
